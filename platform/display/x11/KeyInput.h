// Keys on X11: the input method (XIM, one input context per surface window, so compose
// sequences and input methods work); the key symbols it gives are looked up in the display's
// table (KeysymKeys.h). The input method opens when a window first takes the keyboard: opening
// it reads the locale's compose table, which would cost a clock that is never typed into a third
// of its start-up. X11Backend::onKey (EventTranslation.cpp) turns a KeyPress or KeyRelease into
// an Event with the code and the typed UTF-8 text from here.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <unordered_map>

namespace display::x11 {

class KeyInput {
public:
    explicit KeyInput(Display* display);
    ~KeyInput();
    KeyInput(const KeyInput&) = delete;
    KeyInput& operator=(const KeyInput&) = delete;

    // Gives `window` its input context, opening the input method the first time, and answers
    // the event mask the input method needs on the window; 0 when the window has its context
    // already or there is no input method. Done when the window gets the keyboard, before its
    // first key.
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
    void openInputMethod();

    Display* m_display;
    bool m_opened = false; // the input method was asked for (m_im null if there is none)
    XIM m_im = nullptr;
    std::unordered_map<Window, XIC> m_contexts;
};

} // namespace display::x11
