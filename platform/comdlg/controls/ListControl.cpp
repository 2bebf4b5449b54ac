// The common dialogs' list control; see internal/ListControl.h.
//
// The state of one list lives in a ListState behind GWLP_USERDATA, made at WM_NCCREATE and
// deleted at WM_NCDESTROY. Rows are one line of the font high plus a padding; the scroll bar is
// drawn by the list itself on its right when the items do not fit. With columns, a header row
// sits above the items and the scroll bar beside the items only; the widths of the columns after
// the first are measured again at the first paint after their texts changed.
#include "platform/comdlg/controls/internal/ListControl.h"
#include "platform/comdlg/internal/ParentNotice.h"
#include "platform/comdlg/internal/WindowState.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "platform/user/Capture.h"
#include "platform/user/Dialog.h"
#include "platform/user/DrawText.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemParameters.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowStyles.h"
#include "platform/user/controls/internal/ControlLook.h"
#include "platform/user/internal/UiFont.h"
#include "platform/user/internal/WindowClass.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace comdlg {

namespace {

constexpr int BorderPx = 1;
constexpr int RowPaddingPx = 3;
constexpr int TextIndentPx = 4;
constexpr int ScrollBarPx = 12;
constexpr int MinimumThumbPx = 16;
constexpr DWORD TypeAheadPauseMs = 1000;

struct Item {
    std::string text;
    ItemMark mark = ItemMark::None;
    LPARAM value = 0;
    std::vector<std::string> cells; // the columns after the first
};

struct ListState {
    std::vector<Item> items;
    int selected = -1;
    int top = 0;
    HFONT font = nullptr;
    bool focused = false;
    std::string typed;
    DWORD lastTyped = 0;
    bool draggingThumb = false;
    int dragOffset = 0; // pointer to thumb top, while dragging
    std::vector<ListColumn> columns;
    std::vector<int> widths; // of columns 1..n-1, in pixels; measured when widthsStale
    bool widthsStale = true;
};

using States = WindowState<ListState>;

int dpi() {
    return user::displayDpi();
}

int px(int base) {
    return user::scaledToDpi(base, dpi());
}

HFONT fontOf(const ListState& s) {
    return s.font ? s.font : user::defaultControlFont();
}

int rowHeight(HWND window, const ListState& s) {
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, fontOf(s));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return tm.tmHeight + 2 * px(RowPaddingPx);
}

RECT inner(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    const int b = px(BorderPx);
    return {r.left + b, r.top + b, r.right - b, r.bottom - b};
}

int headerHeight(HWND window, const ListState& s) {
    return s.columns.empty() ? 0 : rowHeight(window, s);
}

// Where the rows are: inside the border, below the header.
RECT body(HWND window, const ListState& s) {
    RECT r = inner(window);
    r.top = std::min(r.bottom, r.top + headerHeight(window, s));
    return r;
}

int visibleRows(HWND window, const ListState& s) {
    const RECT r = body(window, s);
    return std::max(1, static_cast<int>((r.bottom - r.top) / rowHeight(window, s)));
}

bool needsScrollBar(HWND window, const ListState& s) {
    return static_cast<int>(s.items.size()) > visibleRows(window, s);
}

RECT itemsArea(HWND window, const ListState& s) {
    RECT r = body(window, s);
    if (needsScrollBar(window, s))
        r.right -= px(ScrollBarPx);
    return r;
}

RECT trackRect(HWND window, const ListState& s) {
    RECT r = body(window, s);
    r.left = r.right - px(ScrollBarPx);
    return r;
}

int maxTop(HWND window, const ListState& s) {
    return std::max(0, static_cast<int>(s.items.size()) - visibleRows(window, s));
}

RECT thumbRect(HWND window, const ListState& s) {
    RECT track = trackRect(window, s);
    const int count = static_cast<int>(s.items.size());
    const int rows = visibleRows(window, s);
    const int length = static_cast<int>(track.bottom - track.top);
    const int thumb = std::max(px(MinimumThumbPx), count ? length * rows / count : length);
    const int range = maxTop(window, s);
    const int y = range ? (length - thumb) * s.top / range : 0;
    return {track.left + px(2), track.top + y, track.right - px(2), track.top + y + thumb};
}

void setTop(HWND window, ListState& s, int top) {
    top = std::clamp(top, 0, maxTop(window, s));
    if (top != s.top) {
        s.top = top;
        InvalidateRect(window, nullptr, FALSE);
    }
}

void ensureVisible(HWND window, ListState& s, int index) {
    if (index < 0)
        return;
    const int rows = visibleRows(window, s);
    if (index < s.top)
        setTop(window, s, index);
    else if (index >= s.top + rows)
        setTop(window, s, index - rows + 1);
}

// Select `index` (clamped); the user's doing when `byUser`, which tells the parent.
void select(HWND window, ListState& s, int index, bool byUser) {
    const int count = static_cast<int>(s.items.size());
    index = count == 0 || index < 0 ? -1 : std::min(index, count - 1);
    ensureVisible(window, s, index);
    if (index == s.selected)
        return;
    s.selected = index;
    InvalidateRect(window, nullptr, FALSE);
    if (byUser)
        notifyParent(window, LN_SELCHANGE);
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

int findPrefix(const ListState& s, const std::string& prefix, int from) {
    const int count = static_cast<int>(s.items.size());
    for (int n = 0; n < count; ++n) {
        const int i = (from + n) % count;
        if (startsWithNoCase(s.items[static_cast<std::size_t>(i)].text, prefix))
            return i;
    }
    return -1;
}

void typeAhead(HWND window, ListState& s, char c) {
    const DWORD now = GetMessageTime();
    const bool continuing = !s.typed.empty() && now - s.lastTyped <= TypeAheadPauseMs;
    s.lastTyped = now;
    if (!continuing)
        s.typed.clear();
    // The same letter again steps through the items starting with it.
    const bool repeat =
        s.typed.size() == 1 && std::tolower(static_cast<unsigned char>(s.typed[0])) ==
                                   std::tolower(static_cast<unsigned char>(c));
    if (!repeat)
        s.typed += c;
    const int from = repeat || s.typed.size() == 1 ? s.selected + 1 : std::max(s.selected, 0);
    const int found = findPrefix(s, s.typed, std::max(from, 0));
    if (found >= 0)
        select(window, s, found, true);
}

// The selection of a list without the focus: a light tint of the accent, so that the choice in
// each of a dialog's lists stays plain to see.
COLORREF inactiveSelection() {
    constexpr int TintOf256 = 56;
    const COLORREF a = user::look::accent();
    const COLORREF w = GetSysColor(COLOR_WINDOW);
    auto mix = [](int x, int y) { return (x * TintOf256 + y * (256 - TintOf256)) / 256; };
    return RGB(mix(GetRValue(a), GetRValue(w)), mix(GetGValue(a), GetGValue(w)),
               mix(GetBValue(a), GetBValue(w)));
}

void drawMark(HDC dc, ItemMark mark, LPARAM value, int x, int y, int size, COLORREF ink) {
    using namespace user::look;
    switch (mark) {
    case ItemMark::None:
        return;
    case ItemMark::Swatch: {
        const RECT r{x, y, x + size, y + size};
        fillColour(dc, r, static_cast<COLORREF>(value));
        frame(dc, r, GetSysColor(COLOR_GRAYTEXT), std::max(1, size / 12));
        return;
    }
    case ItemMark::Folder:
    case ItemMark::LockedFolder: {
        const COLORREF body =
            mark == ItemMark::Folder ? RGB(0xE0, 0xB0, 0x40) : RGB(0xB0, 0xB0, 0xB0);
        const int tabH = std::max(1, size / 5);
        const RECT tab{x, y + size / 8, x + size / 2, y + size / 8 + tabH};
        const RECT box{x, y + size / 8 + tabH - 1, x + size, y + size - size / 8};
        fillColour(dc, tab, body);
        fillColour(dc, box, body);
        if (mark == ItemMark::LockedFolder)
            frame(dc, box, ink, std::max(1, size / 12));
        return;
    }
    case ItemMark::BrokenLink: {
        // A page with a gap cut through it.
        const RECT page{x + size / 6, y, x + size - size / 6, y + size};
        frame(dc, page, GetSysColor(COLOR_GRAYTEXT), std::max(1, size / 12));
        const RECT gap{x, y + size / 2 - size / 10, x + size, y + size / 2 + size / 10};
        fillColour(dc, gap, RGB(0xD0, 0x40, 0x40));
        return;
    }
    }
}

// The widths of the columns after the first: each as wide as its title or widest cell.
const std::vector<int>& columnWidths(HDC dc, ListState& s) {
    if (!s.widthsStale)
        return s.widths;
    s.widths.assign(s.columns.size() > 1 ? s.columns.size() - 1 : 0, 0);
    auto widen = [&](std::size_t column, const std::string& text) {
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        s.widths[column] = std::max(s.widths[column], static_cast<int>(size.cx));
    };
    for (std::size_t c = 0; c < s.widths.size(); ++c)
        widen(c, s.columns[c + 1].title);
    for (const Item& item : s.items)
        for (std::size_t c = 0; c < std::min(item.cells.size(), s.widths.size()); ++c)
            widen(c, item.cells[c]);
    for (int& w : s.widths)
        w += 3 * px(TextIndentPx);
    s.widthsStale = false;
    return s.widths;
}

// The left and right edges of each column inside `area`: the first takes what the others leave.
std::vector<std::pair<int, int>> columnSpans(HDC dc, ListState& s, const RECT& area) {
    const std::vector<int>& widths = columnWidths(dc, s);
    std::vector<std::pair<int, int>> spans(widths.size() + 1);
    int right = static_cast<int>(area.right);
    for (std::size_t c = widths.size(); c > 0; --c) {
        const int left = std::max(static_cast<int>(area.left), right - widths[c - 1]);
        spans[c] = {left, right};
        right = left;
    }
    spans[0] = {static_cast<int>(area.left), right};
    return spans;
}

void drawCell(HDC dc, const std::string& text, RECT r, bool alignRight) {
    r.left += px(TextIndentPx);
    r.right -= px(TextIndentPx);
    if (r.right <= r.left)
        return;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                  (alignRight ? DT_RIGHT : DT_LEFT));
}

void paintHeader(HDC dc, HWND window, ListState& s, const std::vector<std::pair<int, int>>& spans) {
    using namespace user::look;
    const RECT in = inner(window);
    const RECT header{in.left, in.top, in.right, in.top + headerHeight(window, s)};
    fillSystem(dc, header, COLOR_BTNFACE);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (std::size_t c = 0; c < s.columns.size() && c < spans.size(); ++c) {
        const RECT cell{spans[c].first, header.top, spans[c].second, header.bottom};
        drawCell(dc, s.columns[c].title, cell, s.columns[c].alignRight);
        if (c > 0) // a line between the titles
            fillSystem(dc, {cell.left, cell.top + px(3), cell.left + px(1), cell.bottom - px(3)},
                       COLOR_GRAYTEXT);
    }
    const int line = std::max(1, px(1));
    fillSystem(dc, {header.left, header.bottom - line, header.right, header.bottom},
               COLOR_GRAYTEXT);
}

void paint(HWND window, ListState& s) {
    using namespace user::look;
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window, &ps);
    RECT client{};
    GetClientRect(window, &client);
    const bool enabled = IsWindowEnabled(window);
    fillSystem(dc, client, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    ControlState state;
    state.enabled = enabled;
    state.focused = s.focused;
    fieldFrame(dc, client, state, px(BorderPx));

    HGDIOBJ oldFont = SelectObject(dc, fontOf(s));
    SetBkMode(dc, TRANSPARENT);
    const RECT area = itemsArea(window, s);
    const int row = rowHeight(window, s);
    std::vector<std::pair<int, int>> spans;
    if (!s.columns.empty()) {
        // The header spans the scroll bar too, so the columns line up with it everywhere.
        RECT full = inner(window);
        full.right = area.right;
        spans = columnSpans(dc, s, full);
        paintHeader(dc, window, s, spans);
    }
    const int markSize = row - 2 * px(RowPaddingPx) - px(2);
    const bool anyMark = std::any_of(s.items.begin(), s.items.end(),
                                     [](const Item& i) { return i.mark != ItemMark::None; });
    const int count = static_cast<int>(s.items.size());
    for (int i = s.top; i < count; ++i) {
        const int y = static_cast<int>(area.top) + (i - s.top) * row;
        if (y + row > area.bottom && i > s.top)
            break; // whole rows only: the rest of the field stays blank
        const Item& item = s.items[static_cast<std::size_t>(i)];
        RECT r{area.left, y, area.right, std::min<LONG>(y + row, area.bottom)};
        COLORREF ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (item.mark == ItemMark::BrokenLink || item.mark == ItemMark::LockedFolder)
            ink = GetSysColor(COLOR_GRAYTEXT);
        if (i == s.selected) {
            if (s.focused && enabled) {
                fillColour(dc, r, accent());
                ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
            } else {
                fillColour(dc, r, inactiveSelection());
            }
        }
        int x = static_cast<int>(r.left) + px(TextIndentPx);
        if (anyMark) {
            drawMark(dc, item.mark, item.value, x, y + (row - markSize) / 2, markSize, ink);
            x += markSize + px(TextIndentPx);
        }
        SetTextColor(dc, ink);
        if (spans.empty()) {
            ExtTextOutA(dc, x, y + px(RowPaddingPx), ETO_CLIPPED, &r, item.text.c_str(),
                        static_cast<UINT>(item.text.size()), nullptr);
            continue;
        }
        drawCell(dc, item.text, {x - px(TextIndentPx), r.top, spans[0].second, r.bottom}, false);
        for (std::size_t c = 1; c < spans.size() && c <= item.cells.size(); ++c)
            drawCell(dc, item.cells[c - 1], {spans[c].first, r.top, spans[c].second, r.bottom},
                     s.columns[c].alignRight);
    }
    SelectObject(dc, oldFont);

    if (needsScrollBar(window, s)) {
        const RECT track = trackRect(window, s);
        fillSystem(dc, track, COLOR_BTNFACE);
        fillColour(dc, thumbRect(window, s),
                   s.draggingThumb ? accent() : GetSysColor(COLOR_GRAYTEXT));
    }
    EndPaint(window, &ps);
}

int itemAt(HWND window, const ListState& s, int y) {
    const RECT area = itemsArea(window, s);
    if (y < area.top)
        return -1;
    const int index = s.top + static_cast<int>((y - area.top) / rowHeight(window, s));
    if (y >= area.bottom)
        return -1;
    return index < static_cast<int>(s.items.size()) ? index : -1;
}

bool inTrack(HWND window, const ListState& s, int x, int y) {
    if (!needsScrollBar(window, s))
        return false;
    const RECT t = trackRect(window, s);
    return x >= t.left && x < t.right && y >= t.top && y < t.bottom;
}

void dragThumbTo(HWND window, ListState& s, int y) {
    const RECT track = trackRect(window, s);
    const RECT thumb = thumbRect(window, s);
    const int free = static_cast<int>((track.bottom - track.top) - (thumb.bottom - thumb.top));
    if (free <= 0)
        return;
    const int offset = y - s.dragOffset - static_cast<int>(track.top);
    setTop(window, s, (offset * maxTop(window, s) + free / 2) / free);
}

void keyDown(HWND window, ListState& s, WPARAM key) {
    const int rows = visibleRows(window, s);
    const int count = static_cast<int>(s.items.size());
    switch (static_cast<int>(key)) {
    case VK_UP:
        select(window, s, s.selected < 0 ? 0 : std::max(0, s.selected - 1), true);
        break;
    case VK_DOWN:
        select(window, s, s.selected + 1, true);
        break;
    case VK_PRIOR:
        select(window, s, std::max(0, s.selected - rows + 1), true);
        break;
    case VK_NEXT:
        select(window, s, std::max(0, s.selected) + rows - 1, true);
        break;
    case VK_HOME:
        select(window, s, 0, true);
        break;
    case VK_END:
        select(window, s, count - 1, true);
        break;
    default:
        break;
    }
}

LRESULT listProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ListState* s = States::attach(window, message);
    if (!s)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        States::release(window);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        paint(window, *s);
        return 0;
    case WM_SIZE:
        setTop(window, *s, s->top);
        ensureVisible(window, *s, s->selected);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focused = message == WM_SETFOCUS;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_BACK)
            notifyParent(window, LN_BACK);
        else
            keyDown(window, *s, wParam);
        return 0;
    case WM_CHAR:
        // A space only continues a prefix ("Liberation Serif"); alone it starts none.
        if ((wParam > ' ' && wParam != 0x7F && wParam <= 0xFF) ||
            (wParam == ' ' && !s->typed.empty()))
            typeAhead(window, *s, static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != window)
            SetFocus(window);
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        if (inTrack(window, *s, x, y)) {
            const RECT thumb = thumbRect(window, *s);
            if (y < thumb.top)
                setTop(window, *s, s->top - visibleRows(window, *s));
            else if (y >= thumb.bottom)
                setTop(window, *s, s->top + visibleRows(window, *s));
            else {
                s->draggingThumb = true;
                s->dragOffset = y - static_cast<int>(thumb.top);
                SetCapture(window);
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        }
        const int index = itemAt(window, *s, y);
        if (index >= 0) {
            select(window, *s, index, true);
            if (message == WM_LBUTTONDBLCLK)
                notifyParent(window, LN_DBLCLK);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->draggingThumb)
            dragThumbTo(window, *s, GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (s->draggingThumb)
            ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        if (s->draggingThumb) {
            s->draggingThumb = false;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;

    case LM_RESET:
        s->widthsStale = true;
        s->items.clear();
        s->selected = -1;
        s->top = 0;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case LM_ADD:
        s->items.push_back({lParam ? reinterpret_cast<const char*>(lParam) : "",
                            static_cast<ItemMark>(wParam),
                            0,
                            {}});
        InvalidateRect(window, nullptr, FALSE);
        return static_cast<LRESULT>(s->items.size() - 1);
    case LM_GETCOUNT:
        return static_cast<LRESULT>(s->items.size());
    case LM_SETSEL:
        select(window, *s, static_cast<int>(static_cast<INT_PTR>(wParam)), false);
        return s->selected;
    case LM_GETSEL:
        return s->selected;
    case LM_GETTEXT:
        if (wParam < s->items.size() && lParam) {
            *reinterpret_cast<std::string*>(lParam) = s->items[wParam].text;
            return 1;
        }
        return 0;
    case LM_SETVALUE:
        if (wParam < s->items.size()) {
            s->items[wParam].value = lParam;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case LM_GETVALUE:
        return wParam < s->items.size() ? s->items[wParam].value : 0;
    case LM_FINDTEXT:
    case LM_FINDPREFIX: {
        const std::string wanted = lParam ? reinterpret_cast<const char*>(lParam) : "";
        for (std::size_t i = 0; i < s->items.size(); ++i) {
            const std::string& text = s->items[i].text;
            if (startsWithNoCase(text, wanted) &&
                (message == LM_FINDPREFIX || text.size() == wanted.size()))
                return static_cast<LRESULT>(i);
        }
        return -1;
    }
    case LM_GETTOP:
        return s->top;
    case LM_ITEMAT: {
        const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        RECT client{};
        GetClientRect(window, &client);
        if (x < client.left || x >= client.right || inTrack(window, *s, x, y))
            return -1;
        return itemAt(window, *s, y);
    }
    case LM_GETMARK:
        return wParam < s->items.size() ? static_cast<LRESULT>(s->items[wParam].mark) : 0;
    case LM_ROWHEIGHT:
        return rowHeight(window, *s);
    case LM_SHOWACTIVE:
        s->focused = wParam != 0;
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case LM_SETCOLUMNS:
        s->columns = lParam ? *reinterpret_cast<const std::vector<ListColumn>*>(lParam)
                            : std::vector<ListColumn>{};
        s->widthsStale = true;
        setTop(window, *s, s->top);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case LM_SETCELLS:
        if (wParam < s->items.size() && lParam) {
            s->items[wParam].cells = *reinterpret_cast<const std::vector<std::string>*>(lParam);
            s->widthsStale = true;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case LM_GETCELL: {
        auto* cell = reinterpret_cast<ListCell*>(lParam);
        if (wParam >= s->items.size() || !cell || cell->column < 0)
            return 0;
        const Item& item = s->items[wParam];
        const auto column = static_cast<std::size_t>(cell->column);
        cell->text = column == 0                   ? item.text
                     : column <= item.cells.size() ? item.cells[column - 1]
                                                   : "";
        return 1;
    }
    case LM_ITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        const int index = static_cast<int>(wParam);
        if (!r || index < s->top || index >= static_cast<int>(s->items.size()))
            return 0;
        const RECT area = itemsArea(window, *s);
        const int row = rowHeight(window, *s);
        const int y = static_cast<int>(area.top) + (index - s->top) * row;
        if (y + row > area.bottom)
            return 0;
        *r = {area.left, y, area.right, y + row};
        return 1;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

bool ensureListClass() {
    return user::registerClassOnce(ListClassName, listProc, CS_DBLCLKS);
}

int listAdd(HWND list, const std::string& text, ItemMark mark, LPARAM value) {
    const int index = static_cast<int>(SendMessageA(list, LM_ADD, static_cast<WPARAM>(mark),
                                                    reinterpret_cast<LPARAM>(text.c_str())));
    if (value)
        SendMessageA(list, LM_SETVALUE, static_cast<WPARAM>(index), value);
    return index;
}

void listReset(HWND list) {
    SendMessageA(list, LM_RESET, 0, 0);
}

int listCount(HWND list) {
    return static_cast<int>(SendMessageA(list, LM_GETCOUNT, 0, 0));
}

int listSelection(HWND list) {
    return static_cast<int>(SendMessageA(list, LM_GETSEL, 0, 0));
}

void listSelect(HWND list, int index) {
    SendMessageA(list, LM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(index)), 0);
}

std::string listText(HWND list, int index) {
    std::string text;
    if (index >= 0)
        SendMessageA(list, LM_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text));
    return text;
}

LPARAM listValue(HWND list, int index) {
    return index < 0 ? 0 : SendMessageA(list, LM_GETVALUE, static_cast<WPARAM>(index), 0);
}

int listFind(HWND list, const std::string& text) {
    return static_cast<int>(
        SendMessageA(list, LM_FINDTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int listFindPrefix(HWND list, const std::string& prefix) {
    return static_cast<int>(
        SendMessageA(list, LM_FINDPREFIX, 0, reinterpret_cast<LPARAM>(prefix.c_str())));
}

void listSetColumns(HWND list, const std::vector<ListColumn>& columns) {
    SendMessageA(list, LM_SETCOLUMNS, 0, reinterpret_cast<LPARAM>(&columns));
}

void listSetCells(HWND list, int index, const std::vector<std::string>& cells) {
    if (index >= 0)
        SendMessageA(list, LM_SETCELLS, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&cells));
}

std::string listCell(HWND list, int index, int column) {
    ListCell cell{column, {}};
    if (index >= 0)
        SendMessageA(list, LM_GETCELL, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&cell));
    return cell.text;
}

} // namespace comdlg
