// user::Clipboard: who has the clipboard open, who owns it and the block of text it holds. The
// calls are in platform/user/Clipboard.h.
#pragma once

#include "platform/user/Clipboard.h"

#include <optional>
#include <string>

namespace display {
class Backend;
}

namespace user {

class Clipboard {
public:
    // Open for `window` (may be null: the program itself); false while another window has it
    // open, or for a window that does not exist.
    bool open(HWND window);
    // Close; when it was emptied while open, its text goes to `display` (may be null). False
    // when it was not open.
    bool close(display::Backend* display);
    // Free the text held and make the opener the owner; false when not open.
    bool empty();
    // Take `block` as the text: true when taken (the clipboard frees it from now on); false
    // when not open, or `block` is no GlobalAlloc block (the caller keeps it).
    bool setText(HGLOBAL block);
    // The text as a block the clipboard owns: what was set while open, else the display's text
    // (null when there is none, or when not open).
    HGLOBAL text(display::Backend* display);
    // Whether there is text, without opening.
    bool hasText(display::Backend* display) const;

    HWND owner() const { return m_owner; }
    HWND opener() const { return m_open ? m_opener : nullptr; }

    // A window being destroyed: an open clipboard it holds is closed, its ownership dropped.
    void forget(HWND window, display::Backend* display);
    // Free everything held (the display is going away).
    void clear();

private:
    void replaceText(HGLOBAL block);

    bool m_open = false;
    bool m_emptied = false; // EmptyClipboard since the last open: the display learns at close
    HWND m_opener = nullptr;
    HWND m_owner = nullptr;
    HGLOBAL m_text = nullptr;
};

// The text of a CF_TEXT block: its bytes up to the first NUL (all of them if it has none).
std::optional<std::string> textOfBlock(HGLOBAL block);

} // namespace user
