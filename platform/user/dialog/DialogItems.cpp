// The calls that reach a dialog's controls by their identifiers: text and numbers, check marks,
// messages, and the next control of the Tab order or of a group.
#include "platform/user/Button.h"
#include "platform/user/Dialog.h"
#include "platform/user/Window.h"
#include "platform/user/dialog/internal/DialogControls.h"
#include "platform/user/internal/WindowText.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace {

// A line break is not a blank here, so parseNumber turns down a number followed by one.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The number `text` holds: blanks around it, a sign only when `isSigned`, no overflow.
bool parseNumber(const std::string& text, bool isSigned, long long& value) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    bool negative = false;
    if (isSigned && at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    // The digits are gathered as a positive magnitude, so a negative number may go one further
    // than a positive one: signed "-2147483648" passes and "2147483648" fails. INT_MIN is widened
    // before it is negated, because its negation does not fit an int.
    const long long limit = isSigned ? (negative ? -static_cast<long long>(INT_MIN) : INT_MAX)
                                     : static_cast<long long>(UINT_MAX);
    const std::size_t firstDigit = at;
    long long n = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        n = n * 10 + (text[at] - '0');
        // Checking after each digit keeps n small enough that the next multiplication by ten
        // cannot overflow a long long, however many digits follow.
        if (n > limit)
            return false;
    }
    // An empty text, blanks alone or a lone sign has no digit and is no number.
    if (at == firstDigit)
        return false;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    // Anything left after the trailing blanks spoils the whole text, so "12a" fails instead of
    // giving 12.
    if (at != text.size())
        return false;
    value = negative ? -n : n;
    return true;
}

// The WS_ style bits of a window.
DWORD styleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
}

} // namespace

// When several controls share an identifier, the first in dialogControls order wins, and the other
// calls here that take one identifier inherit that choice.
HWND GetDlgItem(HWND dialog, int id) {
    for (HWND control : user::dialogControls(dialog))
        if (GetDlgCtrlID(control) == id)
            return control;
    return nullptr;
}

int GetDlgCtrlID(HWND control) {
    // A window without WS_CHILD has no control identifier and answers 0. A child may also have the
    // identifier 0, so the result alone does not tell the two apart.
    if (!(styleOf(control) & WS_CHILD))
        return 0;
    return static_cast<int>(GetWindowLongPtrA(control, GWLP_ID));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Without a control the caller still gets a terminated, empty string, provided the buffer
        // has room for the zero.
        if (buffer && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result is "-2147483648", 11 characters and the zero, so 16 bytes are enough. The
    // same bits print differently by sign: 4294967295 becomes "-1" when isSigned is set.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Cleared first, so that the early return below reports failure. A return of 0 is ambiguous
    // without this flag, since a control may really hold "0".
    if (translated)
        *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    long long value = 0;
    if (!control || !parseNumber(user::windowText(control), isSigned != 0, value))
        return 0;
    if (translated)
        *translated = TRUE;
    // A negative number comes back as its two's complement bits: "-5" gives 4294967291, which the
    // caller casts to int to get -5.
    return isSigned ? static_cast<UINT>(static_cast<int>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessageA(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // A missing control gives 0, the same value as BST_UNCHECKED.
    return control ? static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included, and controls outside it keep their state. With a checkId
// that no control in the range has, the whole range ends up unchecked and the result is FALSE.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    bool found = false;
    for (HWND control : user::dialogControls(dialog)) {
        const int id = GetDlgCtrlID(control);
        if (id < firstId || id > lastId)
            continue;
        SendMessageA(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
        found = found || id == checkId;
    }
    return found ? TRUE : FALSE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> order = user::dialogControls(dialog);
    // Reversing the list lets one forward search serve both directions.
    if (previous)
        std::reverse(order.begin(), order.end());
    const HWND from = user::dialogChildOf(dialog, control);
    const auto start = std::find(order.begin(), order.end(), from);
    // From the one after `control` round to `control` itself; from the first without one.
    const std::size_t count = order.size();
    // With the order A, B, C and B as the start, first is 2 and the loop tries C, A, then B. An
    // empty order never enters the loop, so the remainder is never taken by zero.
    const std::size_t first = start == order.end() ? 0 : (start - order.begin()) + 1;
    for (std::size_t i = 0; i < count; ++i) {
        HWND candidate = order[(first + i) % count];
        if ((styleOf(candidate) & WS_TABSTOP) && user::isNavigable(candidate))
            return candidate;
    }
    return from;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> order = user::dialogControls(dialog);
    const HWND from = user::dialogChildOf(dialog, control);
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end()) {
        // Without a control, the first (or last) navigable one of the dialog's first group.
        return order.empty() ? nullptr : GetNextDlgGroupItem(dialog, order.front(), previous);
    }
    // The group runs from the WS_GROUP control at or before `control` (the first control starts
    // one anyway) up to the next WS_GROUP control.
    auto begin = at;
    // The walk back stops on the WS_GROUP control, which belongs to the group, while the walk
    // forward stops before the next one. The latter starts at the following control because the
    // current one may itself carry WS_GROUP.
    while (begin != order.begin() && !(styleOf(*begin) & WS_GROUP))
        --begin;
    auto end = at + 1;
    while (end != order.end() && !(styleOf(*end) & WS_GROUP))
        ++end;
    std::vector<HWND> group(begin, end);
    if (previous)
        std::reverse(group.begin(), group.end());
    const std::size_t count = group.size();
    // The position is looked up again because the group has its own indices and may be reversed.
    // For A, B, C from B, first is 2 and the loop tries C, then A.
    const std::size_t first =
        (std::find(group.begin(), group.end(), from) - group.begin()) + std::size_t{1};
    // One step fewer than the group's size leaves out the starting control, so a group of one
    // falls straight through to returning it.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        HWND candidate = group[(first + i) % count];
        if (user::isNavigable(candidate))
            return candidate;
    }
    return from;
}
