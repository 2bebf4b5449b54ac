// Keys on X11: the input method (XIM, one input context per surface window, so compose
// sequences and input methods work) and the table from key symbols to virtual-key codes.
// X11Backend::onKey (EventTranslation.cpp) turns a KeyPress or KeyRelease into an Event with
// the code and the typed UTF-8 text from here.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <unordered_map>

namespace display::x11 {

// The virtual-key code of a key symbol, 0 for one the table does not know.
int virtualKeyOf(KeySym symbol);

class KeyInput {
public:
    explicit KeyInput(Display* display);
    ~KeyInput();
    KeyInput(const KeyInput&) = delete;
    KeyInput& operator=(const KeyInput&) = delete;

    // The event mask the input method needs on a window, created with its context.
    long attach(Window window);
    void detach(Window window);
    // Give the input method its events first; true when it took the event (part of a compose
    // sequence, for example), which then goes no further.
    static bool filter(XEvent& event);
    // The key symbol and the text of a press (text only for presses).
    void lookup(XKeyEvent& event, KeySym& symbol, std::string& text);
    // The connection is gone: forget the contexts without a call to the server.
    void abandon();

private:
    XIM m_im = nullptr;
    std::unordered_map<Window, XIC> m_contexts;
};

} // namespace display::x11
