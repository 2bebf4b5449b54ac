// The input method (KeyInput.h). Without an input method (none can be opened), Xlib's plain
// lookup gives the symbol and the text of Latin-1 and Unicode symbols.
#include "platform/display/x11/KeyInput.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <clocale>

namespace display::x11 {

namespace {

// Xutf8LookupString's text for a symbol when there is no input context: Latin-1 symbols are
// their code point, and symbols 0x01000000 + U are the Unicode character U.
std::string textOfSymbol(KeySym symbol) {
    // 0 stands for no text. XK_Left (0xFF51), for example, matches neither range below and so
    // types nothing.
    unsigned long cp = 0;
    // The gap from 0x7F to 0x9F leaves out the control characters.
    if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF))
        cp = symbol;
    else if ((symbol & 0xFF000000ul) == 0x01000000ul)
        cp = symbol & 0x00FFFFFFul;
    std::string out;
    // The 24-bit mask lets through values up to 0xFFFFFF, but Unicode ends at 0x10FFFF.
    if (cp == 0 || cp > 0x10FFFF)
        return out;
    // UTF-8 by length: the first byte carries the top bits and each further byte six more. U+00E9
    // becomes C3 A9, U+20AC becomes E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

KeyInput::KeyInput(Display* display) : m_display(display) {
    // Repeats of a held key come as presses alone, not as release-press pairs.
    Bool supported = False;
    // The setting belongs to the client's connection, so one call covers all its windows.
    XkbSetDetectableAutoRepeat(display, True, &supported);
}

void KeyInput::openInputMethod() {
    // Set before the attempt, so that a failed opening is not repeated at each attach.
    m_opened = true;
    // The input method reads the character type of the C library's locale; the programs' own
    // run time keeps its locale elsewhere, so this changes nothing they see.
    if (!std::setlocale(LC_CTYPE, ""))
        std::setlocale(LC_CTYPE, "C.UTF-8");
    // The order matters: XOpenIM uses the locale and the modifiers in force when it is called. The
    // empty string makes Xlib take the modifiers from the XMODIFIERS environment variable.
    if (XSupportsLocale())
        XSetLocaleModifiers("");
    m_im = XOpenIM(m_display, nullptr, nullptr, nullptr);
}

// Contexts go before the input method they were created from. After abandon both steps find
// nothing to do.
KeyInput::~KeyInput() {
    for (auto& [window, context] : m_contexts)
        XDestroyIC(context);
    if (m_im)
        XCloseIM(m_im);
}

long KeyInput::attach(Window window) {
    if (!m_opened)
        openInputMethod();
    if (!m_im || m_contexts.count(window))
        return 0;
    // This style leaves the display of unfinished text and status to the input method, so no
    // fonts, positions or callbacks are passed.
    XIC context = XCreateIC(m_im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                            XNClientWindow, window, XNFocusWindow, window, nullptr);
    // The window stays out of the map: lookup uses the plain path for it, and a later attach tries
    // again.
    if (!context)
        return 0;
    m_contexts[window] = context;
    XSetICFocus(context);
    // Stays 0 if the input method does not fill it in. The mask is returned, not selected here,
    // because XSelectInput replaces a client's whole mask for a window.
    long mask = 0;
    XGetICValues(context, XNFilterEvents, &mask, nullptr);
    return mask;
}

void KeyInput::detach(Window window) {
    auto it = m_contexts.find(window);
    if (it == m_contexts.end())
        return;
    XDestroyIC(it->second);
    m_contexts.erase(it);
}

// m_opened stays true, so an attach after this returns 0 and does not open the input method again.
void KeyInput::abandon() {
    m_contexts.clear();
    m_im = nullptr;
}

bool KeyInput::filter(XEvent& event) {
    // None makes Xlib filter for the window named in the event itself.
    return XFilterEvent(&event, None) == True;
}

void KeyInput::lookup(XKeyEvent& event, KeySym& symbol, std::string& text) {
    symbol = NoSymbol;
    text.clear();
    auto it = m_contexts.find(event.window);
    // Xutf8LookupString is defined for presses alone; releases take the plain path below even when
    // the window has a context.
    if (event.type == KeyPress && it != m_contexts.end()) {
        char buffer[64];
        Status status = 0;
        int length = Xutf8LookupString(it->second, &event, buffer, sizeof buffer, &symbol, &status);
        std::string big;
        // On overflow the length returned is the size needed. A committed text of 90 bytes does
        // not fit into 64, so the same event is looked up again with a string of 90.
        if (status == XBufferOverflow) {
            big.resize(static_cast<std::size_t>(length));
            length = Xutf8LookupString(it->second, &event, big.data(), length, &symbol, &status);
            text = big.substr(0, static_cast<std::size_t>(std::max(0, length)));
        } else if (status == XLookupChars || status == XLookupBoth) {
            text.assign(buffer, static_cast<std::size_t>(std::max(0, length)));
        }
        // With XLookupChars there is text but no symbol, as when an input method commits a word;
        // virtualKeyOf then gives 0.
        if (status == XLookupChars)
            symbol = NoSymbol;
        return;
    }
    // XLookupString writes Latin-1 bytes, not UTF-8, so its text is dropped and rebuilt from the
    // symbol.
    char ignored[8];
    XLookupString(&event, ignored, sizeof ignored, &symbol, nullptr);
    if (event.type == KeyPress)
        text = textOfSymbol(symbol);
}

} // namespace display::x11
