// The back end's side of the clipboard, the primary selection and drops: the seat's devices
// (DataDevice.h, PrimarySelection.h) made once the globals are known, and the Backend calls
// handed to them with the latest input's serial.
#include "platform/display/wayland/WaylandBackend.h"

#include <cmath>

namespace display::wayland {

// Needs m_seat and the two managers set beforehand; a device not made here leaves its pointer
// null, and the calls below then keep text inside this object.
void WaylandBackend::startDataDevices() {
    if (!m_seat)
        return;
    if (m_dataDevices) {
        DataDevice::Host host;
        host.surfaceOf = [this](wl_surface* surface) { return idOf(surface); };
        host.toScreen = [this](SurfaceId id, double x, double y) {
            // An id that find no longer knows falls back to a default Box instead of dereferencing
            // null.
            const Surface* surface = find(id);
            const Box at = surface ? surface->applied : Box{};
            // Rounds down, not toward zero: with left at 100, x of 12.7 gives 112 and x of -0.25
            // gives 99, where a plain cast would give 100.
            return std::pair{at.left + static_cast<int>(std::floor(x)),
                             at.top + static_cast<int>(std::floor(y))};
        };
        host.push = [this](const Event& event) { push(event); };
        // A drag's enter thus counts as the latest input, and a later selection is set with its
        // serial.
        host.input = [this](std::uint32_t serial) { m_inputSerial = serial; };
        m_data = std::make_unique<DataDevice>(m_display, m_dataDevices, m_seat, std::move(host));
    }
    if (m_primarySelections)
        m_primary = std::make_unique<PrimarySelection>(m_display, m_primarySelections, m_seat);
}

void WaylandBackend::setDropTarget(SurfaceId id, bool accepts) {
    if (m_data)
        m_data->setDropTarget(id, accepts);
}

void WaylandBackend::setClipboardText(const std::string& utf8) {
    if (!m_data) {
        // Empty text is stored as none, so a read reports no text, not an empty string.
        m_clipboard = utf8.empty() ? std::nullopt : std::optional(utf8);
        return;
    }
    if (!m_lost)
        m_data->setClipboardText(utf8, m_inputSerial);
}

std::optional<std::string> WaylandBackend::clipboardText() {
    if (!m_data)
        return m_clipboard;
    // Checked first because the device's read makes a round trip to the compositor.
    return m_lost ? std::nullopt : m_data->clipboardText();
}

void WaylandBackend::setPrimaryText(const std::string& utf8) {
    if (!m_primary) {
        m_primaryText = utf8.empty() ? std::nullopt : std::optional(utf8);
        return;
    }
    // Shares m_inputSerial with the clipboard, so one key press can serve both selections.
    if (!m_lost)
        m_primary->setText(utf8, m_inputSerial);
}

std::optional<std::string> WaylandBackend::primaryText() {
    if (!m_primary)
        return m_primaryText;
    return m_lost ? std::nullopt : m_primary->text();
}

} // namespace display::wayland
