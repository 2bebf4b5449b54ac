// The seat's data device (DataDevice.h): offers as the compositor introduces them, the clipboard
// both ways. An offer is introduced by data_offer, its types follow, then either selection or a
// drag's enter says what it is for; the drops are DataDeviceDrops.cpp's.
#include "platform/display/wayland/DataDevice.h"

#include "platform/display/wayland/PipeTransfer.h"
#include "platform/display/wayland/TextTypes.h"

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace display::wayland {

namespace {

// A paste takes at most this long, as on X11; a slower source pastes nothing.
// A client reading our text gets it within this, or the rest of it not at all.
constexpr auto SendDeadline = std::chrono::seconds(2);

} // namespace

const wl_data_device_listener DataDevice::deviceListener = {
    // data_offer
    [](void* data, wl_data_device*, wl_data_offer* offer) {
        static_cast<DataDevice*>(data)->onDataOffer(offer);
    },
    // enter
    [](void* data, wl_data_device*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
       wl_fixed_t y, wl_data_offer* offer) {
        static_cast<DataDevice*>(data)->onEnter(serial, surface, x, y, offer);
    },
    // leave
    [](void* data, wl_data_device*) { static_cast<DataDevice*>(data)->onLeave(); },
    // motion
    [](void* data, wl_data_device*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        static_cast<DataDevice*>(data)->onMotion(x, y);
    },
    // drop
    [](void* data, wl_data_device*) { static_cast<DataDevice*>(data)->onDrop(); },
    // selection
    [](void* data, wl_data_device*, wl_data_offer* offer) {
        static_cast<DataDevice*>(data)->onSelection(offer);
    },
};

const wl_data_offer_listener DataDevice::offerListener = {
    // offer: one more type
    [](void* data, wl_data_offer*, const char* type) {
        static_cast<Offer*>(data)->types.emplace_back(type);
    },
    // source_actions
    [](void*, wl_data_offer*, std::uint32_t) {},
    // action
    [](void* data, wl_data_offer*, std::uint32_t action) {
        static_cast<Offer*>(data)->action = action;
    },
};

const wl_data_source_listener DataDevice::sourceListener = {
    // target: of drags, which we never start
    [](void*, wl_data_source*, const char*) {},
    // send
    [](void* data, wl_data_source* source, const char* type, std::int32_t fd) {
        auto* self = static_cast<DataDevice*>(data);
        if (source != self->m_source) {
            close(fd);
            return;
        }
        writePipe(fd, textAs(type, self->m_text), std::chrono::steady_clock::now() + SendDeadline);
    },
    // cancelled: another client took the selection
    [](void* data, wl_data_source* source) {
        auto* self = static_cast<DataDevice*>(data);
        if (source == self->m_source)
            self->dropSource();
        else
            wl_data_source_destroy(source);
    },
    // dnd_drop_performed, dnd_finished, action: of drags
    [](void*, wl_data_source*) {},
    [](void*, wl_data_source*) {},
    [](void*, wl_data_source*, std::uint32_t) {},
};

DataDevice::Offer::~Offer() {
    if (offer)
        wl_data_offer_destroy(offer);
}

bool DataDevice::Offer::has(const std::string& type) const {
    return std::find(types.begin(), types.end(), type) != types.end();
}

DataDevice::DataDevice(wl_display* display, wl_data_device_manager* manager, wl_seat* seat,
                       Host host)
    : m_display(display), m_manager(manager), m_host(std::move(host)) {
    m_device = wl_data_device_manager_get_data_device(manager, seat);
    wl_data_device_add_listener(m_device, &deviceListener, this);
}

DataDevice::~DataDevice() {
    dropSource();
    m_announced.reset();
    m_selection.reset();
    m_drag.offer.reset();
    if (wl_data_device_get_version(m_device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION)
        wl_data_device_release(m_device);
    else
        wl_data_device_destroy(m_device);
}

void DataDevice::onDataOffer(wl_data_offer* offer) {
    m_announced = std::make_unique<Offer>();
    m_announced->device = this;
    m_announced->offer = offer;
    wl_data_offer_add_listener(offer, &offerListener, m_announced.get());
}

std::unique_ptr<DataDevice::Offer> DataDevice::take(wl_data_offer* offer) {
    if (!offer)
        return nullptr;
    if (m_announced && m_announced->offer == offer)
        return std::move(m_announced);
    // Never introduced (it cannot be, by the protocol): not ours to keep, but ours to destroy.
    wl_data_offer_destroy(offer);
    return nullptr;
}

void DataDevice::onSelection(wl_data_offer* offer) {
    m_selection = take(offer);
}

void DataDevice::dropSource() {
    if (m_source)
        wl_data_source_destroy(m_source);
    m_source = nullptr;
    m_text.clear();
}

void DataDevice::setClipboardText(const std::string& utf8, std::uint32_t serial) {
    // Destroying our source empties the selection, if it was still ours.
    dropSource();
    if (!utf8.empty()) {
        m_source = wl_data_device_manager_create_data_source(m_manager);
        wl_data_source_add_listener(m_source, &sourceListener, this);
        for (std::string_view type : OfferedTextTypes)
            wl_data_source_offer(m_source, std::string(type).c_str());
        wl_data_device_set_selection(m_device, m_source, serial);
        m_text = utf8;
        m_setWithDragSerial = serial != 0 && serial == m_lastDragSerial;
    }
    wl_display_flush(m_display);
}

void DataDevice::onPointerSerial(std::uint32_t serial) {
    if (!m_source || !m_setWithDragSerial)
        return;
    m_setWithDragSerial = false;
    wl_data_device_set_selection(m_device, m_source, serial);
}

std::optional<std::string> DataDevice::clipboardText() {
    // What the compositor said last, up to now: another client may have taken the selection.
    if (wl_display_roundtrip(m_display) < 0)
        return std::nullopt;
    if (m_source)
        return m_text;
    if (!m_selection)
        return std::nullopt;
    return receiveOfferedText(m_selection->types, [&](const char* type, int fd) {
        wl_data_offer_receive(m_selection->offer, type, fd);
        wl_display_flush(m_display);
    });
}

} // namespace display::wayland
