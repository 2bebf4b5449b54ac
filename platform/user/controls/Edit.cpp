// The single-line edit control (user::EditControl) behind the "EDIT" window class: the window
// procedure at the end of the file hands each message to one EditControl per window.
//
// The text, selection and undo are an EditBuffer; this file adds what needs the window: keys
// and characters (UTF-8 arrives one byte per WM_CHAR and is put together here), the mouse
// (press and drag with the capture, double-click for a word, middle click for the primary
// selection), the clipboard, the caret that blinks while the control has the focus, horizontal
// scrolling, the notifications to the parent, and the window text kept in step with the
// buffer. Painting and measuring are EditPainter's.
//
// The primary selection is offered when the user makes a selection (mouse, Shift with a move,
// Ctrl+A), not when the program sets one with EM_SETSEL.
#include "platform/user/Edit.h"
#include "platform/user/internal/SystemClasses.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/internal/Utf8Decoder.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/user/Capture.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Dialog.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/Timer.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClass.h"
#include "platform/user/clipboard/internal/Clipboard.h"
#include "platform/user/clipboard/internal/PrimarySelection.h"
#include "platform/user/controls/internal/EditBuffer.h"
#include "platform/user/controls/internal/EditPainter.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/internal/WindowClass.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace user {

namespace {

// Keeps one control object per window, created on WM_NCCREATE and destroyed on WM_NCDESTROY, and
// passes it the messages in between. Typing, pasting and EM_REPLACESEL meet in insert, which
// applies case, length limit and field width before the buffer changes. Changes of text end in
// changed, which updates window text, layout and caret before it tells the parent; moves of the
// selection end in selectionMoved. Measured positions are valid only for the text and font last
// given to relayout, so hit tests, scrolling and painting depend on that call having been made.
constexpr UINT_PTR CaretTimer = 1;
constexpr UINT CaretBlinkMs = 530;
constexpr UINT SimpleBeep = 0xFFFFFFFF;
// What each character of an ES_PASSWORD edit shows as.
constexpr char PasswordMask[] = "\u25CF";

using Move = EditBuffer::Move;
using Extend = EditBuffer::Extend;

// GetKeyState reports a held key in the top bit of a signed 16-bit value, which makes the result
// negative.
bool keyDown(int key) {
    return GetKeyState(key) < 0;
}

// Shift, Ctrl and Alt as the key messages reaching the control tell it, one after the other:
// a key pressed with Ctrl is handled with Ctrl even when the display has already reported the
// release of Ctrl by the time the key's message is dispatched.
class HeldModifiers {
public:
    // Called when the focus arrives: keys pressed or released while another window had it never
    // passed through track.
    void reset() {
        m_shift = keyDown(VK_SHIFT);
        m_control = keyDown(VK_CONTROL);
        m_alt = keyDown(VK_MENU);
    }
    // Accepts both the general and the left or right codes of a modifier; other keys leave the
    // flags alone.
    void track(WPARAM key, bool down) {
        if (key == WPARAM(VK_SHIFT) || key == WPARAM(VK_LSHIFT) || key == WPARAM(VK_RSHIFT))
            m_shift = down;
        else if (key == WPARAM(VK_CONTROL) || key == WPARAM(VK_LCONTROL) ||
                 key == WPARAM(VK_RCONTROL))
            m_control = down;
        else if (key == WPARAM(VK_MENU) || key == WPARAM(VK_LMENU) || key == WPARAM(VK_RMENU))
            m_alt = down;
    }
    bool shift() const { return m_shift; }
    bool control() const { return m_control; }
    bool alt() const { return m_alt; }

private:
    bool m_shift = false;
    bool m_control = false;
    bool m_alt = false;
};

// The text up to its first line break.
std::string firstLine(const std::string& text) {
    // Without a line break find_first_of gives npos and substr returns the whole text.
    return text.substr(0, text.find_first_of("\r\n"));
}

// Gives nullopt when the clipboard cannot be opened or holds no CF_TEXT. Once opened it has to be
// closed again, since other windows cannot open it in the meantime.
std::optional<std::string> readClipboard(HWND window) {
    if (!OpenClipboard(window))
        return std::nullopt;
    std::optional<std::string> text;
    if (HANDLE block = GetClipboardData(CF_TEXT))
        text = textOfBlock(static_cast<HGLOBAL>(block));
    CloseClipboard();
    return text;
}

// Returns true only once the system has accepted the block. The previous contents are emptied
// first, so a failure after that point leaves the clipboard without them.
bool writeClipboard(HWND window, const std::string& text) {
    if (!OpenClipboard(window))
        return false;
    EmptyClipboard();
    // CF_TEXT is NUL-terminated text in movable memory; the extra byte holds the NUL that c_str
    // supplies.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool done = false;
    if (void* bytes = block ? GlobalLock(block) : nullptr) {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        done = SetClipboardData(CF_TEXT, block) != nullptr;
    }
    // A successful SetClipboardData hands the block to the system, which then frees it. It is
    // still ours, and freed here, only when locking or handing over failed.
    if (block && !done)
        GlobalFree(block);
    CloseClipboard();
    return done;
}

class EditControl {
public:
    // Runs inside WM_NCCREATE with the window's initial name, null counting as empty. It syncs and
    // measures directly instead of calling changed, so the parent gets no EN_UPDATE or EN_CHANGE
    // for the initial text.
    EditControl(HWND window, const char* text) : m_window(window) {
        m_buffer.setText(cased(text ? text : ""));
        syncWindowText();
        relayout();
    }

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD style() const { return static_cast<DWORD>(GetWindowLongA(m_window, GWL_STYLE)); }
    DWORD exStyle() const { return static_cast<DWORD>(GetWindowLongA(m_window, GWL_EXSTYLE)); }
    bool readOnly() const { return (style() & ES_READONLY) != 0; }
    bool framed() const { return (style() & WS_BORDER) || (exStyle() & WS_EX_CLIENTEDGE); }
    // A null m_font, as at the start or after WM_SETFONT with 0, means the default control font.
    HFONT font() const { return m_font ? m_font : defaultControlFont(); }
    EditMetrics metrics() const { return editMetrics(displayDpi()); }
    RECT textArea() const;
    int origin() const;
    std::size_t positionAt(LPARAM lParam) const;

    std::string cased(std::string text) const;
    void notify(WORD code);
    void syncWindowText();
    void relayout();
    void scrollToCaret();
    void showCaretNow();
    void changed();
    void selectionMoved(bool byUser);

    bool insert(const std::string& text, EditBuffer::Kind kind, bool undoable = true);
    void typeByte(unsigned char byte);
    void onKeyDown(WPARAM key);
    void moveCaret(Move move);
    void erase(bool forward);
    bool cut();
    bool copy();
    bool paste();
    bool clear();
    bool undo();
    void beep() { MessageBeep(SimpleBeep); }

    void onButtonDown(WPARAM keys, LPARAM lParam);
    void onMouseMove(LPARAM lParam);
    void endDrag();
    void onMiddleButton(LPARAM lParam);
    void paint();
    LRESULT getText(WPARAM size, LPARAM out) const;
    LRESULT setSelection(WPARAM start, LPARAM end);

    HWND m_window;
    EditBuffer m_buffer;
    EditLayout m_layout;
    // Rebuilt by relayout with one mask per character; empty for other edits, which paint the
    // buffer's text.
    std::string m_shown;    // what a password edit shows instead of its text
    HFONT m_font = nullptr; // WM_SETFONT's, not ours
    int m_scroll = 0;       // pixels of the text scrolled off to the left
    bool m_focused = false;
    bool m_caretOn = false; // the blink's phase
    bool m_dragging = false;
    std::string m_pendingBytes; // the start of a character whose other bytes are to come
    // Total bytes the pending character needs, worked out from its lead byte; 0 marks a lead byte
    // that cannot start one.
    std::size_t m_pendingLength = 0;
    HeldModifiers m_held;
};

// The map owns the controls, and erasing an entry destroys its control. A window without an entry
// is served by DefWindowProcA in editProc.
std::map<HWND, std::unique_ptr<EditControl>>& controls() {
    static std::map<HWND, std::unique_ptr<EditControl>> map;
    return map;
}

RECT EditControl::textArea() const {
    RECT client;
    GetClientRect(m_window, &client);
    return editTextArea(client, framed(), m_layout.lineHeight(), metrics());
}

// The client x at which the text starts, used for both painting and hit tests so that they agree.
// Text wider than the field, caret included, ignores the alignment and follows m_scroll.
int EditControl::origin() const {
    const RECT area = textArea();
    const int room = area.right - area.left;
    const int width = m_layout.width() + metrics().caretWidth;
    if (width > room)
        return area.left - m_scroll;
    // With the area starting at 4, room 100, text 40 wide and a caret of 1, centring gives 34 and
    // right alignment 63, which keeps a place for the caret after the last character. Both bits
    // together match neither case and align left.
    switch (style() & (ES_CENTER | ES_RIGHT)) {
    case ES_CENTER:
        return area.left + (room - m_layout.width()) / 2;
    case ES_RIGHT:
        return area.left + room - width;
    default:
        return area.left;
    }
}

// GET_X_LPARAM keeps the sign, which matters while dragging: with the capture held, x can be left
// of the window and negative.
std::size_t EditControl::positionAt(LPARAM lParam) const {
    return m_layout.positionAt(GET_X_LPARAM(lParam) - origin());
}

// Changes ASCII letters only. Bytes of longer UTF-8 characters lie outside both ranges, so they
// pass unchanged and the length stays the same. If both styles are set, upper case wins.
std::string EditControl::cased(std::string text) const {
    const DWORD s = style();
    if (s & ES_UPPERCASE)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    else if (s & ES_LOWERCASE)
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return text;
}

// SendMessageA returns only after the parent has handled the notification, so its handler runs in
// the middle of the caller; state must be consistent before this is called.
void EditControl::notify(WORD code) {
    HWND parent = GetParent(m_window);
    if (!parent)
        return;
    const auto id = static_cast<WORD>(GetWindowLongPtrA(m_window, GWLP_ID));
    SendMessageA(parent, WM_COMMAND, static_cast<WPARAM>(MAKELPARAM(id, code)),
                 reinterpret_cast<LPARAM>(m_window));
}

// Goes straight to the default procedure: sending WM_SETTEXT to the window would come back through
// handle and changed and end up here again.
void EditControl::syncWindowText() {
    // The window system keeps the window text too (FindWindow, a window's title); it always
    // holds the edit's text.
    DefWindowProcA(m_window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_buffer.text().c_str()));
}

void EditControl::relayout() {
    const std::string& text = m_buffer.text();
    if (style() & ES_PASSWORD) {
        m_shown.clear();
        // Steps by character, not by byte, so a two-byte letter shows as one mask. The layout is
        // measured from the real text with the mask, which lets buffer offsets be used with it
        // directly.
        for (std::size_t at = 0; at < text.size(); at = EditBuffer::nextBoundary(text, at))
            m_shown += PasswordMask;
        m_layout.measure(font(), text, PasswordMask);
    } else {
        m_shown.clear();
        m_layout.measure(font(), text);
    }
    // Has to follow the measuring, because it reads the caret's x and the total width from the
    // layout.
    scrollToCaret();
    InvalidateRect(m_window, nullptr, FALSE);
}

// Moves the text as little as needed to bring the caret into view. Without ES_AUTOHSCROLL, or when
// everything fits, the scroll is 0.
void EditControl::scrollToCaret() {
    const RECT area = textArea();
    const int room = area.right - area.left;
    const int caretWidth = metrics().caretWidth;
    const int width = m_layout.width() + caretWidth;
    if (!(style() & ES_AUTOHSCROLL) || width <= room) {
        m_scroll = 0;
        return;
    }
    const int x = m_layout.x(m_buffer.caret());
    if (x < m_scroll)
        m_scroll = x;
    // With room 100, caret width 1 and the caret at x 180, a scroll of 0 becomes 181 - 100 = 81.
    // Moving the caret back to x 50 then takes the branch above and gives 50.
    if (x + caretWidth - m_scroll > room)
        m_scroll = x + caretWidth - room;
    // After a deletion the old scroll may be too large; the upper bound pulls the text back so
    // that no empty space is left at its right end.
    m_scroll = std::clamp(m_scroll, 0, width - room);
}

void EditControl::showCaretNow() {
    // After each move or change the caret shows at once and the blink starts over.
    if (!m_focused)
        return;
    m_caretOn = true;
    // Setting a timer whose id is already running on this window replaces it, so a full interval
    // passes before the caret blinks off.
    SetTimer(m_window, CaretTimer, CaretBlinkMs, nullptr);
}

// The notifications come last: the parent may ask for the text or selection from within its
// handler and must find the new state. Call this after a change to the text, not for a mere move
// of the caret.
void EditControl::changed() {
    syncWindowText();
    relayout();
    showCaretNow();
    notify(EN_UPDATE);
    notify(EN_CHANGE);
}

// Pass true when the user has finished making a selection. Mouse presses and drags pass false,
// because endDrag offers the result once instead of at every step.
void EditControl::selectionMoved(bool byUser) {
    scrollToCaret();
    showCaretNow();
    InvalidateRect(m_window, nullptr, FALSE);
    if (byUser && m_buffer.hasSelection())
        offerPrimarySelection(m_buffer.selectedText());
}

// Replaces the selection with as much of the given text as is allowed and returns whether the
// buffer changed. Read-only is not checked here, so callers acting for the user check it first,
// while EM_REPLACESEL works on a read-only field.
bool EditControl::insert(const std::string& given, EditBuffer::Kind kind, bool undoable) {
    const std::string text = cased(given);
    std::string_view fits = m_buffer.fitting(text);
    bool refused = fits.size() < text.size();
    if (!(style() & ES_AUTOHSCROLL) && !fits.empty()) {
        // Without scrolling, only what fits in the field goes in.
        const RECT area = textArea();
        const int room = area.right - area.left - metrics().caretWidth;
        // Width of the text that stays once the selection is replaced. A layout 80 wide with a
        // selection from x 30 to 50 keeps 60, so with room 100 the new text may take 40.
        const int kept = m_layout.width() - (m_layout.x(m_buffer.selectionEnd()) -
                                             m_layout.x(m_buffer.selectionStart()));
        EditLayout added;
        added.measure(font(), std::string(fits),
                      style() & ES_PASSWORD ? std::string(PasswordMask) : std::string());
        std::size_t end = fits.size();
        // Drops whole characters from the end until the rest fits; in a password edit the widths
        // are those of the mask.
        while (end > 0 && kept + added.x(end) > room)
            end = EditBuffer::previousBoundary(fits, end);
        if (end < fits.size()) {
            fits = fits.substr(0, end);
            refused = true;
        }
    }
    // Empty text with a selection deletes the selection; empty text without one does nothing, and
    // no EN_CHANGE is sent.
    const bool done = (!fits.empty() || m_buffer.hasSelection()) &&
                      m_buffer.replaceSelection(fits, kind, undoable);
    if (done)
        changed();
    // Sent after the change, so the parent sees the shortened text already in place; a partial
    // insertion therefore gives both EN_CHANGE and EN_MAXTEXT.
    if (refused)
        notify(EN_MAXTEXT);
    return done;
}

// Collects bytes until a character is complete and then inserts it as a whole. For the bytes C3 A9
// the first sets a pending length of 2 and returns, and the second completes the character.
void EditControl::typeByte(unsigned char byte) {
    // Control characters come from keys that WM_KEYDOWN has handled (Backspace, Ctrl+letters).
    if (byte < 0x20 || byte == 0x7F) {
        m_pendingBytes.clear();
        return;
    }
    std::string character;
    if (byte < 0x80) {
        m_pendingBytes.clear();
        character.assign(1, static_cast<char>(byte));
    } else if ((byte & 0xC0) != 0x80) {
        // The lead byte of a character: the rest follows in as many WM_CHARs.
        m_pendingBytes.assign(1, static_cast<char>(byte));
        // The size of the lead byte gives the length: C3 means 2, E2 means 3, F0 means 4. From F8
        // up the length is 0, which no collected size can equal, so the next continuation byte
        // discards the sequence.
        m_pendingLength = byte >= 0xF8 ? 0 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return;
    } else {
        if (m_pendingBytes.empty())
            return; // a stray continuation byte
        m_pendingBytes += static_cast<char>(byte);
        if (m_pendingBytes.size() < m_pendingLength)
            return;
        // The swap also leaves m_pendingBytes empty, ready for the next character whether or not
        // this one is accepted.
        character.swap(m_pendingBytes);
        if (character.size() != m_pendingLength)
            return; // no valid character
    }
    // Checked after the bytes are put together, so a character of several bytes beeps once and not
    // once per byte.
    if (readOnly() || !IsWindowEnabled(m_window)) {
        beep();
        return;
    }
    // The digit test covers typed characters only; pasted text and EM_REPLACESEL reach insert
    // without it.
    if ((style() & ES_NUMBER) &&
        !(character.size() == 1 && character[0] >= '0' && character[0] <= '9')) {
        beep();
        return;
    }
    insert(character, EditBuffer::Kind::Typing);
}

// Shift keeps the anchor and extends the selection, and only then is the result offered as the
// primary selection.
void EditControl::moveCaret(Move move) {
    const bool extend = m_held.shift();
    m_buffer.move(move, extend ? Extend::Yes : Extend::No);
    selectionMoved(extend);
}

void EditControl::erase(bool forward) {
    if (readOnly()) {
        beep();
        return;
    }
    const bool word = m_held.control();
    // The buffer reports whether something was removed; when nothing was, the parent is not
    // notified.
    if (forward ? m_buffer.deleteForward(word) : m_buffer.deleteBackward(word))
        changed();
}

void EditControl::onKeyDown(WPARAM key) {
    // The AltGr key of many keyboard layouts arrives as Ctrl and Alt together. Leaving Alt out
    // keeps characters typed with it from acting as shortcuts.
    const bool control = m_held.control() && !m_held.alt();
    const bool shift = m_held.shift();
    switch (key) {
    case VK_LEFT:
    // There is one line, so Up and Down move along it like Left and Right.
    case VK_UP:
        moveCaret(control ? Move::WordLeft : Move::Left);
        return;
    case VK_RIGHT:
    case VK_DOWN:
        moveCaret(control ? Move::WordRight : Move::Right);
        return;
    case VK_HOME:
        moveCaret(Move::Home);
        return;
    case VK_END:
        moveCaret(Move::End);
        return;
    case VK_BACK:
        erase(false);
        return;
    case VK_DELETE:
        if (shift)
            cut();
        else
            erase(true);
        return;
    case VK_INSERT:
        if (shift)
            paste();
        else if (control)
            copy();
        return;
    default:
        break;
    }
    if (!control)
        return;
    // Key messages carry virtual-key codes, which for letters equal the capital, so these cases
    // match with or without Shift.
    switch (key) {
    case 'A':
        m_buffer.selectAll();
        selectionMoved(true);
        break;
    case 'C':
        copy();
        break;
    case 'X':
        cut();
        break;
    case 'V':
        paste();
        break;
    case 'Z':
        undo();
        break;
    default:
        break;
    }
}

bool EditControl::copy() {
    // A password edit refuses, which also keeps cut from removing its text.
    if (!m_buffer.hasSelection() || (style() & ES_PASSWORD))
        return false;
    return writeClipboard(m_window, m_buffer.selectedText());
}

bool EditControl::cut() {
    if (readOnly()) {
        beep();
        return false;
    }
    // The text is deleted only after it has reached the clipboard; if the clipboard cannot be
    // opened, nothing is lost.
    return copy() && clear();
}

// Returns quietly on a read-only field, where cut, paste and erase beep.
bool EditControl::clear() {
    if (readOnly() || !m_buffer.hasSelection())
        return false;
    if (!m_buffer.replaceSelection({}))
        return false;
    changed();
    return true;
}

bool EditControl::paste() {
    if (readOnly()) {
        beep();
        return false;
    }
    // Another program's bytes may not be UTF-8; what goes in always is.
    const std::optional<std::string> text = readClipboard(m_window);
    // Only the first line goes in, as the field has one line: text ending in a line break is
    // pasted without it. A failed clipboard read gives false and leaves the selection as it is.
    return text && insert(gdi::validUtf8(firstLine(*text)), EditBuffer::Kind::Other);
}

bool EditControl::undo() {
    if (readOnly() || !m_buffer.undo())
        return false;
    changed();
    return true;
}

void EditControl::onButtonDown(WPARAM keys, LPARAM lParam) {
    // SetFocus delivers WM_SETFOCUS before it returns, so m_held has been refreshed by the time
    // Shift is read below.
    if (GetFocus() != m_window)
        SetFocus(m_window);
    const std::size_t at = positionAt(lParam);
    const bool extend = (keys & MK_SHIFT) || m_held.shift();
    // With Shift the old anchor stays and the selection reaches to the click; without it both ends
    // are put at the click, which clears the selection.
    m_buffer.select(extend ? m_buffer.anchor() : at, at);
    m_dragging = true;
    // The capture keeps mouse moves and the button's release coming here when the pointer leaves
    // the window.
    SetCapture(m_window);
    selectionMoved(false);
}

void EditControl::onMouseMove(LPARAM lParam) {
    if (!m_dragging)
        return;
    const std::size_t at = positionAt(lParam);
    // Moves within the same character position change nothing, so they cause no repaint and do not
    // restart the blink.
    if (at == m_buffer.caret())
        return;
    // Only the caret end follows the mouse; dragging back past the anchor turns the selection
    // round. The scroll then follows the caret.
    m_buffer.select(m_buffer.anchor(), at);
    selectionMoved(false);
}

// Does nothing unless a drag is under way, so button release, loss of focus and disabling can all
// call it.
void EditControl::endDrag() {
    if (!m_dragging)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window while the
    // call is still running.
    m_dragging = false;
    if (GetCapture() == m_window)
        ReleaseCapture();
    if (m_buffer.hasSelection())
        offerPrimarySelection(m_buffer.selectedText());
}

void EditControl::onMiddleButton(LPARAM lParam) {
    // X's paste: the primary selection goes in where the middle button was pressed.
    const std::optional<std::string> text = primarySelection();
    if (GetFocus() != m_window)
        SetFocus(m_window);
    if (readOnly() || !text || text->empty())
        return;
    // Collapsing the selection at the click first makes the text go in there instead of replacing
    // what was selected.
    const std::size_t at = positionAt(lParam);
    m_buffer.select(at, at);
    selectionMoved(false);
    insert(gdi::validUtf8(firstLine(*text)), EditBuffer::Kind::Other);
}

void EditControl::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_window, &ps);
    if (!dc)
        return;
    const bool enabled = IsWindowEnabled(m_window) != FALSE;
    // A read-only or disabled field is asked about as a static; the DC's colours are the
    // defaults a parent that does not answer leaves.
    const bool asStatic = readOnly() || !enabled;
    const int face = asStatic ? COLOR_BTNFACE : COLOR_WINDOW;
    // The defaults go into the DC before the parent is asked, since its handler may set other
    // colours there; they are read back after the message returns.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(face));
    HBRUSH brush = nullptr;
    if (HWND parent = GetParent(m_window))
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                         reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_window)));
    EditLook look;
    GetClientRect(m_window, &look.client);
    look.textArea = textArea();
    look.font = font();
    look.text = (style() & ES_PASSWORD) ? &m_shown : &m_buffer.text();
    look.layout = &m_layout;
    look.origin = origin();
    look.selectionStart = m_buffer.selectionStart();
    look.selectionEnd = m_buffer.selectionEnd();
    look.showSelection = m_focused || (style() & ES_NOHIDESEL);
    // The caret is drawn as part of the field, so each blink is a repaint with this flag changed.
    look.showCaret = m_focused && m_caretOn && enabled;
    look.caret = m_buffer.caret();
    look.enabled = enabled;
    look.focused = m_focused;
    look.framed = framed();
    look.metrics = metrics();
    // Neither brush is deleted here: one belongs to the parent, the other to the system.
    look.background = brush ? brush : GetSysColorBrush(face);
    look.textColour = GetTextColor(dc);
    look.backgroundColour = GetBkColor(dc);
    paintEdit(dc, look);
    EndPaint(m_window, &ps);
}

LRESULT EditControl::getText(WPARAM size, LPARAM out) const {
    char* buffer = reinterpret_cast<char*>(out);
    if (!buffer || size == 0)
        return 0;
    // As much as fits with the terminating NUL, never part of a character.
    const std::string& text = m_buffer.text();
    // One byte is kept for the NUL. For a one-byte letter followed by a two-byte one and a size of
    // 3, the limit of 2 falls inside the second letter, so only 1 byte is copied.
    const std::size_t n =
        EditBuffer::floorBoundary(text, std::min<std::size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

// A start of -1 drops the selection and leaves the caret where it is; otherwise a negative value
// means the end of the text, so 0 and -1 select everything. The start becomes the anchor and the
// end the caret.
LRESULT EditControl::setSelection(WPARAM start, LPARAM end) {
    const auto from = static_cast<INT_PTR>(start);
    const auto to = static_cast<INT_PTR>(end);
    const std::size_t size = m_buffer.text().size();
    if (from == -1) {
        m_buffer.select(m_buffer.caret(), m_buffer.caret());
    } else {
        const std::size_t anchor = from < 0 ? size : static_cast<std::size_t>(from);
        const std::size_t caret = to < 0 ? size : static_cast<std::size_t>(to);
        m_buffer.select(anchor, caret);
    }
    selectionMoved(false);
    return 0;
}

LRESULT EditControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        // Non-zero says the background needs no erasing; paint passes the brush on with the rest
        // of the look, which avoids a flash between the two steps.
        return 1;
    case WM_GETDLGCODE:
        // Asks a dialog for characters and arrow keys but not for Tab or Enter, which stay with
        // the dialog. DLGC_HASSETSEL lets it select the text when the keyboard moves here.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        relayout();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font());
    case WM_SETTEXT:
        // Replaces the text without going through insert, so read-only and the width of the field
        // do not matter here. The parent is notified as for typing.
        m_buffer.setText(cased(lParam ? reinterpret_cast<const char*>(lParam) : ""));
        m_scroll = 0;
        changed();
        return TRUE;
    case WM_GETTEXT:
        return getText(wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_buffer.text().size());
    case WM_SETFOCUS:
        m_held.reset();
        m_focused = true;
        showCaretNow();
        InvalidateRect(m_window, nullptr, FALSE);
        notify(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        m_caretOn = false;
        KillTimer(m_window, CaretTimer);
        endDrag();
        InvalidateRect(m_window, nullptr, FALSE);
        notify(EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wParam == CaretTimer) {
            // Turns on only with the focus, so a timer message still queued when the focus is lost
            // cannot bring the caret back.
            m_caretOn = !m_caretOn && m_focused;
            InvalidateRect(m_window, nullptr, FALSE);
        }
        return 0;
    case WM_ENABLE:
        if (!wParam)
            endDrag();
        InvalidateRect(m_window, nullptr, FALSE);
        return 0;
    case WM_SIZE:
        // The widths of the characters do not depend on the window's size, so the scroll is worked
        // out again without measuring.
        scrollToCaret();
        InvalidateRect(m_window, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        // Recorded before the key is acted on, since onKeyDown and what it calls read the
        // modifiers from m_held.
        m_held.track(wParam, true);
        onKeyDown(wParam);
        return 0;
    case WM_KEYUP:
        m_held.track(wParam, false);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // Alt arrives through these messages rather than WM_KEYDOWN. They still go to the default
        // procedure, which handles Alt for menus.
        m_held.track(wParam, message == WM_SYSKEYDOWN);
        return DefWindowProcA(m_window, message, wParam, lParam);
    case WM_CHAR:
        typeByte(static_cast<unsigned char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        onButtonDown(wParam, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != m_window)
            SetFocus(m_window);
        // This message takes the place of the second WM_LBUTTONDOWN, so no drag starts and the
        // release offers nothing; the word is therefore offered at once.
        m_buffer.selectWordAt(positionAt(lParam));
        selectionMoved(true);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(lParam);
        return 0;
    case WM_LBUTTONUP:
        endDrag();
        return 0;
    case WM_CAPTURECHANGED:
        // The capture has gone, so the drag ends without a release.
        m_dragging = false;
        return 0;
    case WM_MBUTTONDOWN:
        onMiddleButton(lParam);
        return 0;
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(m_buffer.selectionStart());
        const auto end = static_cast<DWORD>(m_buffer.selectionEnd());
        // Either pointer may be null when the caller wants only the return value.
        if (auto* out = reinterpret_cast<DWORD*>(wParam))
            *out = start;
        if (auto* out = reinterpret_cast<DWORD*>(lParam))
            *out = end;
        constexpr DWORD WordMax = 0xFFFF;
        // The return value has 16 bits for each end, so a position above 65535 gives -1; the
        // pointers still receive the full values.
        if (start > WordMax || end > WordMax)
            return -1;
        return MAKELPARAM(start, end);
    }
    case EM_SETSEL:
        return setSelection(wParam, lParam);
    case EM_REPLACESEL:
        // A null string counts as empty and so deletes the selection. wParam says whether the
        // change can be undone.
        insert(lParam ? reinterpret_cast<const char*>(lParam) : "", EditBuffer::Kind::Other,
               wParam != 0);
        return 0;
    case EM_LIMITTEXT:
        m_buffer.setLimit(static_cast<std::size_t>(wParam));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(m_buffer.limit());
    case EM_SETREADONLY: {
        // The style bit is the only record of the read-only state. The repaint is needed because
        // paint picks the colours by it.
        const DWORD s = wParam ? (style() | ES_READONLY) : (style() & ~ES_READONLY);
        SetWindowLongA(m_window, GWL_STYLE, static_cast<LONG>(s));
        InvalidateRect(m_window, nullptr, FALSE);
        return TRUE;
    }
    case EM_GETMODIFY:
        return m_buffer.modified() ? TRUE : FALSE;
    case EM_SETMODIFY:
        m_buffer.setModified(wParam != 0);
        return 0;
    case EM_CANUNDO:
        return m_buffer.canUndo() ? TRUE : FALSE;
    case EM_UNDO:
    case WM_UNDO:
        return undo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        m_buffer.emptyUndo();
        return 0;
    case WM_CUT:
        cut();
        return 0;
    case WM_COPY:
        copy();
        return 0;
    case WM_PASTE:
        paste();
        return 0;
    case WM_CLEAR:
        clear();
        return 0;
    default:
        return DefWindowProcA(m_window, message, wParam, lParam);
    }
}

LRESULT editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& map = controls();
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The control exists before the default procedure sees the message, so the messages that
        // follow creation find it in the map.
        map[window] = std::make_unique<EditControl>(window, create ? create->lpszName : nullptr);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    auto it = map.find(window);
    // Covers messages that come before WM_NCCREATE or after the control has been erased.
    if (it == map.end())
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The timer is stopped before its control goes away; after the erase, the iterator and the
        // control must not be touched.
        KillTimer(window, CaretTimer);
        map.erase(it);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return it->second->handle(message, wParam, lParam);
}

} // namespace

bool ensureEditClass() {
    // Without CS_DBLCLKS the window would get a second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK,
    // and selecting a word would not work.
    return registerClassOnce(WC_EDITA, editProc, CS_DBLCLKS);
}

} // namespace user
