// Text from an input method (Japanese typed through an IME), where the compositor offers
// text-input-v3 and runs an input method. The text input is enabled on every surface it enters,
// as X11's input method is attached to every window that takes the keyboard; what the input
// method commits reaches the window system as the key of no code of its own that types it
// (VK_PACKET, a press and a release), as XIM's commits do on X11. Where no input method runs,
// the compositor never enters the text input, and keys type what xkb gives them
// (KeyboardInput.cpp). Not done: the preedit text is not shown in the edit (the input method
// shows its own, where it has a window), and no cursor rectangle is sent, so an input method's
// candidate window is placed by the compositor.
#include "platform/display/wayland/WaylandBackend.h"

#include "platform/display/KeyCodes.h"

#include <utility>

namespace display::wayland {

const zwp_text_input_v3_listener WaylandBackend::textInputListener = {
    // enter: a surface of ours took the keyboard
    [](void* data, zwp_text_input_v3* input, wl_surface* surface) {
        auto* self = static_cast<WaylandBackend*>(data);
        self->m_textInputSurface = self->idOf(surface);
        self->m_committed.clear();
        zwp_text_input_v3_enable(input);
        zwp_text_input_v3_set_content_type(input, ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
                                           ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
        zwp_text_input_v3_commit(input);
    },
    // leave
    [](void* data, zwp_text_input_v3* input, wl_surface*) {
        auto* self = static_cast<WaylandBackend*>(data);
        self->m_textInputSurface = NoSurface;
        self->m_committed.clear();
        zwp_text_input_v3_disable(input);
        zwp_text_input_v3_commit(input);
    },
    // preedit_string: not shown (see above)
    [](void*, zwp_text_input_v3*, const char*, std::int32_t, std::int32_t) {},
    // commit_string: applied at the next done
    [](void* data, zwp_text_input_v3*, const char* text) {
        static_cast<WaylandBackend*>(data)->m_committed = text ? text : "";
    },
    // delete_surrounding_text: no surrounding text is sent, so none is asked to go
    [](void*, zwp_text_input_v3*, std::uint32_t, std::uint32_t) {},
    // done: what was committed is typed, whatever the serial (the protocol's rule for a
    // client whose requests the compositor has not all seen yet)
    [](void* data, zwp_text_input_v3*, std::uint32_t) {
        auto* self = static_cast<WaylandBackend*>(data);
        std::string text = std::exchange(self->m_committed, {});
        if (text.empty() || self->m_textInputSurface == NoSurface)
            return;
        Event press = eventAt(EventKind::KeyPress, self->m_textInputSurface);
        press.key = vk::Packet;
        press.text = std::move(text);
        press.modifiers = self->m_keys.modifiers();
        self->pushKey(press);
        Event release = press;
        release.kind = EventKind::KeyRelease;
        release.text.clear();
        self->pushKey(release);
    },
};

void WaylandBackend::bindTextInput() {
    if (!m_textInputs || !m_seat || m_textInput)
        return;
    m_textInput = zwp_text_input_manager_v3_get_text_input(m_textInputs, m_seat);
    zwp_text_input_v3_add_listener(m_textInput, &textInputListener, this);
}

void WaylandBackend::releaseTextInput() {
    if (m_textInput)
        zwp_text_input_v3_destroy(m_textInput);
    m_textInput = nullptr;
    m_textInputSurface = NoSurface;
}

} // namespace display::wayland
