// The primary selection (PrimarySelection.h): offers as they are introduced, our text sent, a
// selected text read.
#include "platform/display/wayland/PrimarySelection.h"

#include "platform/display/wayland/PipeTransfer.h"
#include "platform/display/wayland/TextTypes.h"

#include <chrono>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace display::wayland {

namespace {

// As for the clipboard (DataDevice.cpp).
constexpr auto SendDeadline = std::chrono::seconds(2);

} // namespace

// An offer arrives in two steps: data_offer introduces it and its types gather on it, then
// selection names it as the current one, or passes null when nothing is selected.
const zwp_primary_selection_device_v1_listener PrimarySelection::deviceListener = {
    // data_offer
    [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
        auto* self = static_cast<PrimarySelection*>(data);
        // Replacing an announced offer that was never selected destroys its proxy, through ~Offer.
        self->m_announced = std::make_unique<Offer>();
        self->m_announced->offer = offer;
        // The listener's data is the Offer on the heap, not the unique_ptr, so it stays valid when
        // selection moves ownership to m_selection.
        zwp_primary_selection_offer_v1_add_listener(offer, &offerListener, self->m_announced.get());
    },
    // selection
    [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
        auto* self = static_cast<PrimarySelection*>(data);
        // The old offer goes first in every case, so a null offer leaves m_selection empty and
        // text() finds nothing to read.
        self->m_selection.reset();
        if (self->m_announced && self->m_announced->offer == offer)
            self->m_selection = std::move(self->m_announced);
        else if (offer)
            zwp_primary_selection_offer_v1_destroy(offer);
    },
};

const zwp_primary_selection_offer_v1_listener PrimarySelection::offerListener = {
    [](void* data, zwp_primary_selection_offer_v1*, const char* type) {
        static_cast<Offer*>(data)->types.emplace_back(type);
    },
};

const zwp_primary_selection_source_v1_listener PrimarySelection::sourceListener = {
    // send
    [](void* data, zwp_primary_selection_source_v1* source, const char* type, std::int32_t fd) {
        auto* self = static_cast<PrimarySelection*>(data);
        // A source already replaced has no text here any more; the descriptor is still ours to
        // close, as writePipe does on the other path.
        if (source != self->m_source) {
            close(fd);
            return;
        }
        // This runs inside event dispatch, so a slow reader holds up other events until
        // SendDeadline at most.
        writePipe(fd, textAs(type, self->m_text), std::chrono::steady_clock::now() + SendDeadline);
    },
    // cancelled: another client selected
    [](void* data, zwp_primary_selection_source_v1* source) {
        auto* self = static_cast<PrimarySelection*>(data);
        if (source == self->m_source)
            self->dropSource();
        else
            zwp_primary_selection_source_v1_destroy(source);
    },
};

PrimarySelection::Offer::~Offer() {
    if (offer)
        zwp_primary_selection_offer_v1_destroy(offer);
}

PrimarySelection::PrimarySelection(wl_display* display,
                                   zwp_primary_selection_device_manager_v1* manager, wl_seat* seat)
    : m_display(display), m_manager(manager) {
    m_device = zwp_primary_selection_device_manager_v1_get_device(manager, seat);
    zwp_primary_selection_device_v1_add_listener(m_device, &deviceListener, this);
}

PrimarySelection::~PrimarySelection() {
    dropSource();
    m_announced.reset();
    m_selection.reset();
    zwp_primary_selection_device_v1_destroy(m_device);
}

// m_source and m_text go together: a non-null m_source is how text() knows that the selection is
// our own.
void PrimarySelection::dropSource() {
    if (m_source)
        zwp_primary_selection_source_v1_destroy(m_source);
    m_source = nullptr;
    m_text.clear();
}

// Empty text only drops the current source and creates no new one.
void PrimarySelection::setText(const std::string& utf8, std::uint32_t serial) {
    dropSource();
    if (!utf8.empty()) {
        m_source = zwp_primary_selection_device_manager_v1_create_source(m_manager);
        zwp_primary_selection_source_v1_add_listener(m_source, &sourceListener, this);
        // The types are offered before set_selection, so the source is complete when it becomes
        // the selection.
        for (std::string_view type : OfferedTextTypes)
            zwp_primary_selection_source_v1_offer(m_source, std::string(type).c_str());
        zwp_primary_selection_device_v1_set_selection(m_device, m_source, serial);
        m_text = utf8;
    }
    wl_display_flush(m_display);
}

std::optional<std::string> PrimarySelection::text() {
    // The roundtrip dispatches waiting events, so a cancelled source or a newer offer has already
    // changed m_source and m_selection when they are looked at below.
    if (wl_display_roundtrip(m_display) < 0)
        return std::nullopt;
    // Our own text is returned directly: through a pipe, readPipe would block the very thread
    // whose dispatch has to run send, until PasteDeadline passed.
    if (m_source)
        return m_text;
    if (!m_selection)
        return std::nullopt;
    return receiveOfferedText(m_selection->types, [&](const char* type, int fd) {
        zwp_primary_selection_offer_v1_receive(m_selection->offer, type, fd);
        // readPipe waits without flushing the connection, so an unsent request would leave it
        // waiting for nothing.
        wl_display_flush(m_display);
    });
}

} // namespace display::wayland
