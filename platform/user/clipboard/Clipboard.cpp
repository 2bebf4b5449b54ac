// The clipboard's state and the Windows-style calls over it. Only CF_TEXT is kept; an empty text
// is no text, both when it is handed to the display and when the display hands it back. The
// display, which offers it to other programs as UTF-8, gets the text with each malformed
// sequence replaced by U+FFFD (a dropped file's name need not be UTF-8); the program keeps its
// own bytes as long as the display shows what it was given.
#include "platform/user/Clipboard.h"
#include "platform/user/clipboard/internal/Clipboard.h"

#include "platform/display/Backend.h"
#include "platform/gdi/internal/Utf8Decoder.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/user/internal/Desktop.h"

#include <cstring>

namespace user {

std::optional<std::string> textOfBlock(HGLOBAL block) {
    const SIZE_T size = GlobalSize(block);
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (!bytes)
        return std::nullopt;
    const void* nul = std::memchr(bytes, '\0', size);
    std::string text(bytes, nul ? static_cast<const char*>(nul) - bytes : size);
    GlobalUnlock(block);
    return text;
}

namespace {

// A movable block holding `text` and its terminating NUL.
HGLOBAL blockOf(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    return block;
}

} // namespace

bool Clipboard::open(HWND window) {
    if (window && !Desktop::instance().window(window))
        return false;
    if (m_open && m_opener != window)
        return false;
    if (!m_open)
        m_emptied = false;
    m_open = true;
    m_opener = window;
    return true;
}

bool Clipboard::close(display::Backend* display) {
    if (!m_open)
        return false;
    m_open = false;
    m_opener = nullptr;
    if (m_emptied && display) {
        const std::optional<std::string> text = m_text ? textOfBlock(m_text) : std::nullopt;
        display->setClipboardText(gdi::validUtf8(text.value_or(std::string())));
    }
    m_emptied = false;
    return true;
}

bool Clipboard::empty() {
    if (!m_open)
        return false;
    replaceText(nullptr);
    m_owner = m_opener;
    m_emptied = true;
    return true;
}

bool Clipboard::setText(HGLOBAL block) {
    if (!m_open || GlobalFlags(block) == GMEM_INVALID_HANDLE)
        return false;
    if (block != m_text)
        replaceText(block);
    m_emptied = true; // a set without an empty still changes what the display serves
    return true;
}

HGLOBAL Clipboard::text(display::Backend* display) {
    if (!m_open)
        return nullptr;
    if (m_emptied)
        return m_text;
    std::optional<std::string> shown = display ? display->clipboardText() : std::nullopt;
    if (!shown || shown->empty()) {
        replaceText(nullptr);
        return nullptr;
    }
    // The block handed out last time stays as long as the display shows its text.
    if (std::optional<std::string> own = m_text ? textOfBlock(m_text) : std::nullopt;
        own && gdi::validUtf8(*own) == *shown)
        return m_text;
    replaceText(blockOf(*shown));
    return m_text;
}

bool Clipboard::hasText(display::Backend* display) const {
    if (m_open && m_emptied)
        return m_text != nullptr;
    std::optional<std::string> shown = display ? display->clipboardText() : std::nullopt;
    return shown && !shown->empty();
}

void Clipboard::forget(HWND window, display::Backend* display) {
    if (m_open && m_opener == window)
        close(display);
    if (m_owner == window)
        m_owner = nullptr;
}

void Clipboard::clear() {
    replaceText(nullptr);
    m_open = false;
    m_emptied = false;
    m_opener = nullptr;
    m_owner = nullptr;
}

void Clipboard::replaceText(HGLOBAL block) {
    if (m_text)
        GlobalFree(m_text);
    m_text = block;
}

} // namespace user

namespace {

user::Clipboard& clipboard() {
    return user::Desktop::instance().clipboard();
}

display::Backend* screen() {
    return user::Desktop::instance().backend();
}

} // namespace

BOOL OpenClipboard(HWND window) {
    return clipboard().open(window) ? TRUE : FALSE;
}

BOOL CloseClipboard() {
    return clipboard().close(screen()) ? TRUE : FALSE;
}

BOOL EmptyClipboard() {
    return clipboard().empty() ? TRUE : FALSE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    if (format != CF_TEXT)
        return nullptr;
    HGLOBAL block = static_cast<HGLOBAL>(data);
    return clipboard().setText(block) ? data : nullptr;
}

HANDLE GetClipboardData(UINT format) {
    if (format != CF_TEXT)
        return nullptr;
    return clipboard().text(screen());
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return format == CF_TEXT && clipboard().hasText(screen()) ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
    return clipboard().owner();
}

HWND GetOpenClipboardWindow() {
    return clipboard().opener();
}
