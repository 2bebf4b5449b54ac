// The list of the common dialogs (window class "HlvryComdlgList", private to comdlg): a
// scrolling list of text items with one selected, a mark before each item (a folder, a broken
// link, a colour swatch) and an item value. Up, Down, Page Up, Page Down, Home and End move the
// selection; typed letters find the next item starting with them (type-ahead: letters typed in
// quick succession make a longer prefix); a click selects, a double-click activates; the
// scroll bar on the right is dragged or clicked. With columns (LM_SETCOLUMNS) a header row names
// them, each item carries a text per further column (LM_SETCELLS), each further column is as wide
// as its widest text and the first, the item's own text, takes the width that is left. It tells
// its parent with WM_COMMAND:
// LN_SELCHANGE when the user changed the selection, LN_DBLCLK on a double-click, LN_BACK for
// Backspace. Start at
// ensureListClass and the helpers below, which wrap its messages.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

#include <string>
#include <vector>

namespace comdlg {

inline constexpr char ListClassName[] = "HlvryComdlgList";

// What is drawn before an item's text.
enum class ItemMark : int { None, Folder, LockedFolder, BrokenLink, Swatch };

// The list's messages.
inline constexpr UINT LM_RESET = WM_USER + 0x40;      // empty the list
inline constexpr UINT LM_ADD = WM_USER + 0x41;        // wParam ItemMark, lParam const char*: index
inline constexpr UINT LM_GETCOUNT = WM_USER + 0x42;   // the number of items
inline constexpr UINT LM_SETSEL = WM_USER + 0x43;     // wParam index (-1: none), no notification
inline constexpr UINT LM_GETSEL = WM_USER + 0x44;     // the selected index, -1 for none
inline constexpr UINT LM_GETTEXT = WM_USER + 0x45;    // wParam index, lParam std::string*
inline constexpr UINT LM_SETVALUE = WM_USER + 0x46;   // wParam index, lParam the value
inline constexpr UINT LM_GETVALUE = WM_USER + 0x47;   // wParam index: its value
inline constexpr UINT LM_FINDTEXT = WM_USER + 0x48;   // lParam const char*: index of equal text
inline constexpr UINT LM_FINDPREFIX = WM_USER + 0x49; // lParam const char*: first item so starting
inline constexpr UINT LM_GETTOP = WM_USER + 0x4A;     // the first item shown
inline constexpr UINT LM_ITEMAT = WM_USER + 0x4B;     // lParam client point: index there or -1
inline constexpr UINT LM_GETMARK = WM_USER + 0x4C;    // wParam index: its ItemMark
inline constexpr UINT LM_ROWHEIGHT = WM_USER + 0x4D;  // the height of one row in pixels
inline constexpr UINT LM_SHOWACTIVE = WM_USER + 0x4E; // wParam TRUE: draw as focused without focus
inline constexpr UINT LM_SETCOLUMNS = WM_USER + 0x4F; // lParam const std::vector<ListColumn>*
inline constexpr UINT LM_SETCELLS = WM_USER + 0x50;   // wParam index, lParam const vector<string>*
inline constexpr UINT LM_GETCELL = WM_USER + 0x51;    // wParam index, lParam ListCell*: 1 if there
inline constexpr UINT LM_ITEMRECT = WM_USER + 0x52;   // wParam index, lParam RECT*: 1 if shown

// A column of a list with columns: the first is the items' own text, the others their cells.
struct ListColumn {
    std::string title;
    bool alignRight = false; // numbers: right-aligned
};
// LM_GETCELL's question and answer: the text of one item in one column (0: the item's text).
struct ListCell {
    int column = 0;
    std::string text;
};

// Notifications, in the high word of WM_COMMAND's wParam.
inline constexpr WORD LN_SELCHANGE = 1;
inline constexpr WORD LN_DBLCLK = 2;
inline constexpr WORD LN_BACK = 3; // Backspace: the file dialog goes up a folder

bool ensureListClass();

// Helpers over the messages.
int listAdd(HWND list, const std::string& text, ItemMark mark = ItemMark::None, LPARAM value = 0);
void listReset(HWND list);
int listCount(HWND list);
int listSelection(HWND list);
void listSelect(HWND list, int index);
std::string listText(HWND list, int index);
LPARAM listValue(HWND list, int index);
// The index of the item whose text equals `text` without regard to case, -1 when none.
int listFind(HWND list, const std::string& text);
// The first item whose text starts with `prefix` without regard to case, -1 when none.
int listFindPrefix(HWND list, const std::string& prefix);
void listSetColumns(HWND list, const std::vector<ListColumn>& columns);
// The texts of item `index` in the columns after the first.
void listSetCells(HWND list, int index, const std::vector<std::string>& cells);
// The text item `index` shows in `column` ("" when none).
std::string listCell(HWND list, int index, int column);

} // namespace comdlg
