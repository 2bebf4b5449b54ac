// Files dropped on our surfaces (DataDevice.h): the drag and drop half of the data device.
//
// A drag entering one of our surfaces brings an offer with the types of its data. It is accepted
// (text/uri-list, action copy) while it is over a surface that the window system marks as a drop
// target (setDropTarget) and the offer has text/uri-list; over any other surface of ours it is
// refused (no type, no action), so a drag of text or of an image is refused at once. The layer
// surfaces' input regions are their shapes, so a drag is over a clock only on its glyphs.
// At the drop the text/uri-list is read through a pipe, at most 16 MiB within 3 seconds, and only
// its local file URIs count (UriList.h). When that gives files the offer is finished (the source
// hears the copy was made) and a Drop event goes to the surface; otherwise (a web link, a source
// that never delivers or sends more than the cap) the offer is destroyed unfinished, which the
// compositor tells the source as a cancelled drag, and nothing is dropped. A source that goes
// away mid-drop closes its end of the pipe: what it wrote by then is read, and the drag ends in
// a leave without a drop, or in a drop whose requests the compositor ignores.
#include "platform/display/wayland/DataDevice.h"

#include "platform/display/UriList.h"
#include "platform/display/wayland/PipeTransfer.h"

#include <array>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace display::wayland {

namespace {

constexpr const char* UriListType = "text/uri-list";
// The whole text/uri-list comes within this or the drop is refused, as on X11.
constexpr auto DropReadDeadline = std::chrono::seconds(3);

const std::string& thisHostName() {
    static const std::string name = [] {
        std::array<char, 256> buffer{};
        if (gethostname(buffer.data(), buffer.size() - 1) != 0)
            return std::string();
        return std::string(buffer.data());
    }();
    return name;
}

} // namespace

void DataDevice::setDropTarget(SurfaceId id, bool accepts) {
    if (accepts)
        m_dropTargets.insert(id);
    else
        m_dropTargets.erase(id);
    if (m_drag.offer && m_drag.surface == id) {
        updateAcceptance(false);
        wl_display_flush(m_display);
    }
}

void DataDevice::forget(SurfaceId id) {
    m_dropTargets.erase(id);
    if (m_drag.surface == id)
        m_drag.surface = NoSurface;
}

void DataDevice::onEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y,
                         wl_data_offer* offer) {
    m_drag = {};
    m_drag.offer = take(offer); // none for a drag of this client's own, which we never start
    m_drag.serial = serial;
    m_drag.surface = m_host.surfaceOf(surface);
    m_drag.x = wl_fixed_to_double(x);
    m_drag.y = wl_fixed_to_double(y);
    m_lastDragSerial = serial;
    m_host.input(serial);
    updateAcceptance(true);
}

void DataDevice::onMotion(wl_fixed_t x, wl_fixed_t y) {
    m_drag.x = wl_fixed_to_double(x);
    m_drag.y = wl_fixed_to_double(y);
}

void DataDevice::onLeave() {
    m_drag = {};
}

void DataDevice::updateAcceptance(bool force) {
    Offer* offer = m_drag.offer.get();
    if (!offer)
        return;
    const bool accept = m_dropTargets.contains(m_drag.surface) && offer->has(UriListType);
    if (accept == m_drag.accepted && !force)
        return;
    m_drag.accepted = accept;
    wl_data_offer_accept(offer->offer, m_drag.serial, accept ? UriListType : nullptr);
    if (wl_data_offer_get_version(offer->offer) >= WL_DATA_OFFER_SET_ACTIONS_SINCE_VERSION) {
        const std::uint32_t copy = accept ? WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY
                                          : WL_DATA_DEVICE_MANAGER_DND_ACTION_NONE;
        wl_data_offer_set_actions(offer->offer, copy, copy);
    }
}

void DataDevice::onDrop() {
    Drag drag = std::move(m_drag);
    m_drag = {};
    if (!drag.offer)
        return;
    const bool actions =
        wl_data_offer_get_version(drag.offer->offer) >= WL_DATA_OFFER_FINISH_SINCE_VERSION;
    std::vector<std::string> paths;
    if (drag.accepted && m_dropTargets.contains(drag.surface) &&
        (!actions || drag.offer->action == WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY))
        paths = readDroppedFiles(*drag.offer);
    if (!paths.empty() && actions)
        wl_data_offer_finish(drag.offer->offer);
    drag.offer.reset();
    wl_display_flush(m_display);
    if (paths.empty())
        return;
    const auto [x, y] = m_host.toScreen(drag.surface, drag.x, drag.y);
    Event dropped;
    dropped.kind = EventKind::Drop;
    dropped.surface = drag.surface;
    dropped.x = x;
    dropped.y = y;
    dropped.paths = std::move(paths);
    m_host.push(dropped);
}

std::vector<std::string> DataDevice::readDroppedFiles(Offer& offer) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    wl_data_offer_receive(offer.offer, UriListType, fds[1]);
    close(fds[1]);
    wl_display_flush(m_display);
    const std::optional<std::string> list =
        readPipe(fds[0], MaxTransferBytes, std::chrono::steady_clock::now() + DropReadDeadline);
    if (!list)
        return {};
    return localPathsOfUriList(*list, thisHostName());
}

} // namespace display::wayland
