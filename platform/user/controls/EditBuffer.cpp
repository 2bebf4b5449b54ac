// user::EditBuffer: UTF-8 boundaries, word classes, the selection, edits within the limit and
// the one step of undo. Start at replaceSelection.
#include "platform/user/controls/internal/EditBuffer.h"

#include <algorithm>
#include <cstdint>

namespace user {

namespace {

// The top two bits of a continuation byte are 10, so 0x81 passes and a lead byte such as 0xE3 or
// plain ASCII does not.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The number of bytes a character starting with `lead` takes; 1 for a stray byte.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    // Bytes from 0xF8 up also arrive here, since the test above turned them away, and count as one
    // stray byte.
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    // ASCII ends up here, and so does a continuation byte met where a character should start.
    return 1;
}

// The code point of the character at `position` (a boundary); stray bytes stand for themselves.
std::uint32_t codePointAt(std::string_view text, std::size_t position) {
    // The byte is read without a range check, so `position` must be below text.size().
    const auto lead = static_cast<unsigned char>(text[position]);
    const std::size_t length = EditBuffer::nextBoundary(text, position) - position;
    if (length == 1)
        return lead;
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. E3 81 82 gives 3, then 0xC1, then 0x3042, a hiragana letter.
    std::uint32_t code = lead & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[position + i]) & 0x3Fu);
    return code;
}

// What a word move and a double-click group characters by: a word is a run of one class.
// Japanese text splits where the script changes, between kanji, hiragana and katakana.
enum class CharClass { Space, Punctuation, Word, Kanji, Hiragana, Katakana };

CharClass classOf(std::uint32_t c) {
    // A line feed is not a space here; it falls through to Punctuation.
    if (c == ' ' || c == '\t' || c == 0x3000)
        return CharClass::Space;
    if (c < 0x80) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        return alnum ? CharClass::Word : CharClass::Punctuation;
    }
    // The gaps between the full-width ranges are the full-width digits and letters, which fall
    // through to Word as their ASCII forms do.
    if ((c >= 0x3001 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) ||
        (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
        (c >= 0xFF5B && c <= 0xFF65) || (c >= 0x2000 && c <= 0x206F))
        return CharClass::Punctuation;
    if (c >= 0x3040 && c <= 0x309F)
        return CharClass::Hiragana;
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return CharClass::Katakana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF))
        return CharClass::Kanji;
    // Accented Latin and other scripts count as Word, and so do stray bytes, whose values lie
    // between 0x80 and 0xFF.
    return CharClass::Word;
}

CharClass classAt(std::string_view text, std::size_t position) {
    return classOf(codePointAt(text, position));
}

} // namespace

// Expects `position` to be a boundary. Below the end of the text the result is at least one byte
// further on, which is what lets the loops built on it finish.
std::size_t EditBuffer::nextBoundary(std::string_view text, std::size_t position) {
    if (position >= text.size())
        return text.size();
    const std::size_t length = sequenceLength(static_cast<unsigned char>(text[position]));
    // A sequence cut short or with a wrong byte is one stray byte.
    if (length == 1 || position + length > text.size())
        return position + 1;
    // In E3 81 41 the third byte fails, so E3 stands alone and the next call starts at 81, again a
    // stray byte.
    for (std::size_t i = 1; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[position + i])))
            return position + 1;
    return position + length;
}

// Snaps any offset to the start of the character holding it. In 61 E3 81 82, position 3 steps back
// to 1, whose character ends at 4, so the result is 1.
std::size_t EditBuffer::floorBoundary(std::string_view text, std::size_t position) {
    if (position >= text.size())
        return text.size();
    // Back over at most three continuation bytes, then check that the character found reaches
    // past `position`; otherwise `position` is a stray byte and a boundary itself.
    std::size_t start = position;
    while (start > 0 && position - start < 3 &&
           isContinuation(static_cast<unsigned char>(text[start])))
        --start;
    // In 61 82, position 1 steps back to 0, but that character ends at 1, so 1 is kept.
    if (start != position && nextBoundary(text, start) > position)
        return start;
    return position;
}

// The byte before a boundary belongs to the character that ends there, so rounding that byte down
// gives the character's start.
std::size_t EditBuffer::previousBoundary(std::string_view text, std::size_t position) {
    position = std::min(position, text.size());
    if (position == 0)
        return 0;
    return floorBoundary(text, position - 1);
}

// Skips the spaces before the position, then the run of one class before them. In "foo bar"
// followed by two spaces, position 9 goes to 7 and then to 4.
std::size_t EditBuffer::wordLeft(std::string_view text, std::size_t position) {
    std::size_t p = floorBoundary(text, position);
    while (p > 0 && classAt(text, previousBoundary(text, p)) == CharClass::Space)
        p = previousBoundary(text, p);
    if (p == 0)
        return 0;
    const CharClass run = classAt(text, previousBoundary(text, p));
    while (p > 0 && classAt(text, previousBoundary(text, p)) == run)
        p = previousBoundary(text, p);
    return p;
}

// Skips the rest of the run under the position, then the spaces after it. In "foo, bar" position 0
// goes to 3, and 3 goes past the comma and the space to 5. From a space, just the spaces are
// skipped.
std::size_t EditBuffer::wordRight(std::string_view text, std::size_t position) {
    std::size_t p = floorBoundary(text, position);
    if (p < text.size()) {
        const CharClass run = classAt(text, p);
        if (run != CharClass::Space)
            while (p < text.size() && classAt(text, p) == run)
                p = nextBoundary(text, p);
    }
    while (p < text.size() && classAt(text, p) == CharClass::Space)
        p = nextBoundary(text, p);
    return p;
}

std::string EditBuffer::selectedText() const {
    return m_text.substr(selectionStart(), selectionEnd() - selectionStart());
}

// The text is taken whole, without a look at m_limit. The undo step goes too, as it belongs to the
// text being replaced.
void EditBuffer::setText(std::string text) {
    m_text = std::move(text);
    m_anchor = m_caret = 0;
    m_modified = false;
    emptyUndo();
}

// The ends may come in either order, since the caret can lie before the anchor. Clearing m_typing
// makes the next typed character start its own undo step.
void EditBuffer::select(std::size_t anchor, std::size_t caret) {
    m_anchor = floorBoundary(m_text, anchor);
    m_caret = floorBoundary(m_text, caret);
    m_typing = false;
}

std::size_t EditBuffer::target(Move move) const {
    switch (move) {
    case Move::Left:
        return previousBoundary(m_text, m_caret);
    case Move::Right:
        return nextBoundary(m_text, m_caret);
    case Move::Home:
        return 0;
    case Move::End:
        return m_text.size();
    case Move::WordLeft:
        return wordLeft(m_text, m_caret);
    case Move::WordRight:
        return wordRight(m_text, m_caret);
    }
    return m_caret;
}

// Without extending, Left and Right first collapse a selection to that side: with 2 to 5 selected,
// Left gives 2 wherever the caret is. The other moves start from the caret.
void EditBuffer::move(Move move, Extend extend) {
    if (extend == Extend::No && hasSelection() && (move == Move::Left || move == Move::Right)) {
        const std::size_t to = move == Move::Left ? selectionStart() : selectionEnd();
        select(to, to);
        return;
    }
    const std::size_t to = target(move);
    select(extend == Extend::Yes ? m_anchor : to, to);
}

void EditBuffer::selectWordAt(std::size_t position) {
    std::size_t p = floorBoundary(m_text, position);
    // Without this return, classAt would read a byte of an empty text.
    if (m_text.empty())
        return;
    // At the end of the text (or of a word, clicked just after it) the word is the one before.
    if (p == m_text.size())
        p = previousBoundary(m_text, p);
    const CharClass run = classAt(m_text, p);
    std::size_t start = p;
    while (start > 0 && classAt(m_text, previousBoundary(m_text, start)) == run)
        start = previousBoundary(m_text, start);
    std::size_t end = p;
    while (end < m_text.size() && classAt(m_text, end) == run)
        end = nextBoundary(m_text, end);
    // The caret goes to the end of the run, so extending afterwards moves the right edge.
    select(start, end);
}

// The limit counts bytes, and the selection's bytes are free because they are about to go. With
// limit 10, nine bytes of text and two selected, 3 bytes fit. The result is a view into `insert`,
// not a copy.
std::string_view EditBuffer::fitting(std::string_view insert) const {
    const std::size_t kept = m_text.size() - (selectionEnd() - selectionStart());
    // The text can already be over the limit, and the unsigned subtraction would then wrap round
    // to a huge room.
    const std::size_t room = m_limit > kept ? m_limit - kept : 0;
    if (insert.size() <= room)
        return insert;
    // The cut falls back to a boundary: room for 4 bytes takes one three-byte character, not a
    // piece of the second.
    return insert.substr(0, floorBoundary(insert, room));
}

// Has to run before the text changes, as it copies the state to return to. Characters typed one
// after another share the first copy, so typing "abc" into an empty text is undone in one step. A
// selection or a caret away from m_typingEnd starts a new step.
void EditBuffer::remember(Kind kind) {
    const bool joins =
        kind == Kind::Typing && m_typing && m_hasUndo && !hasSelection() && m_caret == m_typingEnd;
    if (!joins) {
        m_undoText = m_text;
        m_undoAnchor = m_anchor;
        m_undoCaret = m_caret;
        m_hasUndo = true;
    }
}

void EditBuffer::replaceRange(std::size_t start, std::size_t end, std::string_view insert) {
    m_text.replace(start, end - start, insert);
    m_anchor = m_caret = start + insert.size();
    m_modified = true;
}

bool EditBuffer::replaceSelection(std::string_view insert, Kind kind, bool undoable) {
    const std::string_view fits = fitting(insert);
    // Nothing would change, so the undo step stays as it was. With a selection the edit goes on
    // even when nothing fits, and the selection is deleted.
    if (fits.empty() && !hasSelection())
        return false;
    // An edit that is not undoable drops the older step, because going back to that copy would
    // also take this edit away.
    if (undoable)
        remember(kind);
    else
        emptyUndo();
    replaceRange(selectionStart(), selectionEnd(), fits);
    // Set after the replacement, since m_typingEnd must be the new caret for the next character to
    // join.
    m_typing = kind == Kind::Typing && undoable;
    m_typingEnd = m_caret;
    return true;
}

bool EditBuffer::deleteBackward(bool word) {
    if (!hasSelection()) {
        const std::size_t from =
            word ? wordLeft(m_text, m_caret) : previousBoundary(m_text, m_caret);
        if (from == m_caret)
            return false;
        // Deleting works by selecting the range first. An undoable delete therefore remembers that
        // selection, and undo brings the text back with it selected.
        m_anchor = from;
    }
    return replaceSelection({});
}

bool EditBuffer::deleteForward(bool word) {
    if (!hasSelection()) {
        const std::size_t to = word ? wordRight(m_text, m_caret) : nextBoundary(m_text, m_caret);
        if (to == m_caret)
            return false;
        m_anchor = to;
    }
    return replaceSelection({});
}

// Swapping keeps the undone state as the new undo step, so a second call redoes the edit.
bool EditBuffer::undo() {
    if (!m_hasUndo)
        return false;
    std::swap(m_text, m_undoText);
    std::swap(m_anchor, m_undoAnchor);
    std::swap(m_caret, m_undoCaret);
    m_modified = true;
    // Typing after an undo must not join the earlier run, whose copy has just been swapped away.
    m_typing = false;
    return true;
}

void EditBuffer::emptyUndo() {
    m_hasUndo = false;
    m_undoText.clear();
    m_undoAnchor = m_undoCaret = 0;
    m_typing = false;
}

// Zero asks for the maximum. Text already longer than the new limit is not cut; the limit takes
// effect on the next insertion.
void EditBuffer::setLimit(std::size_t limit) {
    m_limit = limit == 0 || limit > MaxLimit ? MaxLimit : limit;
}

} // namespace user
