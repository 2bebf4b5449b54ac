// GetOpenFileNameA: the file-open dialog; see FileDialog.h.
//
// The dialog is built from the layout table below and run by the dialog manager. It shows one
// folder at a time (FileDialogState::folder): its path as a bar of buttons at the top (PathBar),
// the places on the left with a preview of the picture chosen under them (PicturePreview), the
// folder's entries in columns of name, size and date in the middle (FolderListing, FileDetails),
// the chosen filter's patterns applied. The name field takes what
// resolveTypedPath understands; OK on a folder goes into it, on a file checks what the flags ask
// and writes the full path back. Folders that cannot be read are listed greyed and refused with
// a message when entered; a folder that cannot be read at the start is shown empty.
#include "platform/comdlg/FileDialog.h"

#include "platform/comdlg/controls/internal/DropList.h"
#include "platform/comdlg/controls/internal/ListControl.h"
#include "platform/comdlg/file/internal/DesktopChooser.h"
#include "platform/comdlg/file/internal/FileDetails.h"
#include "platform/comdlg/file/internal/FolderListing.h"
#include "platform/comdlg/file/internal/PathBar.h"
#include "platform/comdlg/file/internal/PicturePreview.h"
#include "platform/comdlg/file/internal/TypedPath.h"
#include "platform/comdlg/file/internal/UserPlaces.h"
#include "platform/comdlg/internal/DialogLayout.h"
#include "platform/comdlg/internal/ExtendedError.h"
#include "platform/comdlg/internal/StateDialog.h"
#include "platform/user/Button.h"
#include "platform/user/Dialog.h"
#include "platform/user/Edit.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Static.h"
#include "platform/user/Window.h"
#include "platform/user/WindowStyles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace comdlg {

namespace {

enum : int {
    IdFolderText = 1201,
    IdUp,
    IdPlaces,
    IdEntries,
    IdName,
    IdFilters,
    IdReadOnly,
    IdPreview,
    IdLabel = -1,
};

constexpr char DefaultCaption[] = "Open";
constexpr char RecentPlace[] = "Recent";
constexpr std::size_t LongestTypedName = 4096;

struct FileDialogState {
    OPENFILENAMEA* ofn = nullptr;
    std::string caption;
    std::string home;
    std::string folder;
    std::string initialName;
    std::vector<FileFilter> filters;
    std::vector<UserPlace> places;
    std::vector<std::string> recent;  // the recent pictures: a place after the others
    bool showingRecent = false;       // the entries are the recent pictures, not s.folder's
    std::vector<FolderEntry> entries; // as listed, index for index
    bool succeeded = false;           // OK wrote the result
    bool tooSmall = false;            // the path did not fit lpstrFile
};

bool isFolder(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool exists(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0;
}

std::string currentFolder() {
    std::vector<char> buffer(LongestTypedName);
    if (getcwd(buffer.data(), buffer.size()))
        return buffer.data();
    return "/";
}

DialogLayout fileLayout(const FileDialogState& s) {
    const DWORD list = WS_TABSTOP | WS_VSCROLL;
    DialogLayout layout{s.caption, 380, 244, {}};
    auto add = [&](const char* cls, const char* text, int id, DWORD style, short x, short y,
                   short cx, short cy) {
        layout.items.push_back({cls, text, id, style, x, y, cx, cy});
    };
    // The path bar and Up; the places over the preview on the left, the folder's entries on the
    // right; the name, the filter and the buttons below.
    add(WC_STATICA, "Look &in:", IdLabel, SS_LEFT, 7, 9, 36, 9);
    add(PathBarClassName, "", IdFolderText, WS_TABSTOP | WS_GROUP, 45, 6, 272, 14);
    add(WC_BUTTONA, "&Up", IdUp, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 323, 6, 50, 14);
    add(WC_STATICA, "&Places:", IdLabel, SS_LEFT | WS_GROUP, 7, 25, 80, 9);
    add(ListClassName, "", IdPlaces, list, 7, 35, 80, 100);
    add(PreviewClassName, "", IdPreview, WS_GROUP, 7, 139, 80, 60);
    add(WC_STATICA, "&Folder:", IdLabel, SS_LEFT | WS_GROUP, 93, 25, 100, 9);
    add(ListClassName, "", IdEntries, list, 93, 35, 280, 164);
    add(WC_STATICA, "File &name:", IdLabel, SS_LEFT | WS_GROUP, 7, 209, 50, 9);
    add(WC_EDITA, "", IdName, WS_TABSTOP | ES_AUTOHSCROLL, 60, 207, 257, 13);
    add(WC_BUTTONA, "&Open", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 323, 206, 50, 14);
    add(WC_STATICA, "Files of &type:", IdLabel, SS_LEFT | WS_GROUP, 7, 225, 52, 9);
    add(DropListClassName, "", IdFilters, WS_TABSTOP | WS_GROUP, 60, 223, 257, 14);
    add(WC_BUTTONA, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 323, 223, 50, 14);
    if (!(s.ofn->Flags & OFN_HIDEREADONLY)) {
        layout.cy = 258;
        add(WC_BUTTONA, "Open as &read-only", IdReadOnly, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
            60, 242, 257, 10);
    }
    return layout;
}

std::vector<std::string> currentPatterns(HWND dialog, const FileDialogState& s) {
    const int chosen = listSelection(GetDlgItem(dialog, IdFilters));
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= s.filters.size())
        return {};
    return s.filters[static_cast<std::size_t>(chosen)].patterns;
}

// The entries list shows s.entries: name and mark, size (files only) and date; no preview yet.
void listEntries(HWND dialog, const FileDialogState& s) {
    HWND entries = GetDlgItem(dialog, IdEntries);
    listReset(entries);
    const std::time_t now = std::time(nullptr);
    for (const FolderEntry& e : s.entries) {
        ItemMark mark = ItemMark::None;
        if (e.kind == FolderEntry::Kind::Folder)
            mark = e.unreadable ? ItemMark::LockedFolder : ItemMark::Folder;
        else if (e.kind == FolderEntry::Kind::BrokenLink)
            mark = ItemMark::BrokenLink;
        const int index = listAdd(entries, e.name, mark);
        if (e.kind != FolderEntry::Kind::BrokenLink)
            listSetCells(entries, index,
                         {e.kind == FolderEntry::Kind::File ? sizeText(e.size) : std::string(),
                          modifiedText(e.modified, now)});
    }
    SendDlgItemMessageA(dialog, IdPreview, PVM_SETFILE, 0, 0);
}

// Show `folder`; false (and nothing changes) when it cannot be read, unless `evenUnreadable`.
bool showFolder(HWND dialog, FileDialogState& s, const std::string& folder,
                bool evenUnreadable = false) {
    FolderListing listing = listFolder(folder, currentPatterns(dialog, s));
    if (!listing.readable && !evenUnreadable)
        return false;
    s.folder = folder;
    s.showingRecent = false;
    s.entries = std::move(listing.entries);
    listEntries(dialog, s);
    SetDlgItemTextA(dialog, IdFolderText, folder.c_str());
    EnableWindow(GetDlgItem(dialog, IdUp), folder != "/");
    HWND places = GetDlgItem(dialog, IdPlaces);
    int place = -1;
    for (std::size_t i = 0; i < s.places.size(); ++i)
        if (s.places[i].path == folder)
            place = static_cast<int>(i);
    listSelect(places, place);
    return true;
}

// The recent pictures in place of a folder's entries; the folder stays what Up goes back to.
void showRecent(HWND dialog, FileDialogState& s) {
    s.showingRecent = true;
    s.entries.clear();
    for (const std::string& path : s.recent) {
        FolderEntry entry;
        entry.name = lastStep(path);
        entry.path = path;
        if (struct stat target{}; stat(path.c_str(), &target) == 0)
            takeFacts(entry, target);
        s.entries.push_back(std::move(entry));
    }
    listEntries(dialog, s);
    SetDlgItemTextA(dialog, IdFolderText, RecentPlace);
    EnableWindow(GetDlgItem(dialog, IdUp), TRUE); // back to the folder
    listSelect(GetDlgItem(dialog, IdPlaces), static_cast<int>(s.places.size()));
}

void complain(HWND dialog, int focusId, const std::string& text) {
    FileDialogState* s = dialogState<FileDialogState>(dialog);
    MessageBoxA(dialog, text.c_str(), s->caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    HWND field = GetDlgItem(dialog, focusId);
    SetFocus(field);
    if (focusId == IdName)
        SendMessageA(field, EM_SETSEL, 0, -1);
}

void enterFolder(HWND dialog, FileDialogState& s, const std::string& folder) {
    if (!showFolder(dialog, s, folder))
        complain(dialog, IdEntries, folder + "\nThis folder cannot be opened.");
}

void initialise(HWND dialog, FileDialogState& s) {
    listSetColumns(GetDlgItem(dialog, IdEntries), {{"Name"}, {"Size", true}, {"Modified"}});
    HWND places = GetDlgItem(dialog, IdPlaces);
    for (const UserPlace& place : s.places)
        listAdd(places, place.label, ItemMark::Folder);
    if (!s.recent.empty())
        listAdd(places, RecentPlace);
    HWND filters = GetDlgItem(dialog, IdFilters);
    for (const FileFilter& filter : s.filters)
        listAdd(filters, filter.description);
    if (!s.filters.empty()) {
        const DWORD index = s.ofn->nFilterIndex;
        listSelect(filters,
                   index >= 1 && index <= s.filters.size() ? static_cast<int>(index - 1) : 0);
    }
    // Where to start: the initial folder, else the current one; an initial name with a folder
    // in it starts there.
    std::string start = s.ofn->lpstrInitialDir && *s.ofn->lpstrInitialDir
                            ? resolveTypedPath(s.ofn->lpstrInitialDir, currentFolder(), s.home)
                            : currentFolder();
    if (!isFolder(start))
        start = currentFolder();
    std::string name = s.initialName;
    if (!name.empty()) {
        const std::string path = resolveTypedPath(name, start, s.home);
        if (isFolder(path)) {
            start = path;
            name.clear();
        } else if (name.find('/') != std::string::npos && isFolder(parentFolder(path))) {
            start = parentFolder(path);
            name = lastStep(path);
        }
    }
    showFolder(dialog, s, start, true);
    SetDlgItemTextA(dialog, IdName, name.c_str());
}

// Write `path` to the caller's structure; false when it does not fit.
bool writePath(OPENFILENAMEA& ofn, const std::string& path) {
    if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile) {
        // The size needed goes into the first two bytes, as callers of this call expect.
        if (ofn.lpstrFile && ofn.nMaxFile >= 2) {
            const WORD needed = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
        }
        return false;
    }
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    const PathOffsets offsets = offsetsOf(path);
    ofn.nFileOffset = static_cast<WORD>(offsets.name);
    ofn.nFileExtension = static_cast<WORD>(offsets.extension);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        const std::string title = path.substr(offsets.name);
        const std::size_t length = std::min<std::size_t>(title.size(), ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, title.data(), length);
        ofn.lpstrFileTitle[length] = '\0';
    }
    return true;
}

// Write the dialog's result to the caller's structure; false when the path does not fit.
bool writeResult(HWND dialog, FileDialogState& s, const std::string& path) {
    OPENFILENAMEA& ofn = *s.ofn;
    if (!writePath(ofn, path)) {
        s.tooSmall = true;
        return false;
    }
    const int filter = listSelection(GetDlgItem(dialog, IdFilters));
    if (filter >= 0)
        ofn.nFilterIndex = static_cast<DWORD>(filter + 1);
    if (!(ofn.Flags & OFN_HIDEREADONLY)) {
        if (IsDlgButtonChecked(dialog, IdReadOnly) == BST_CHECKED)
            ofn.Flags |= OFN_READONLY;
        else
            ofn.Flags &= ~OFN_READONLY;
    }
    s.succeeded = true;
    return true;
}

// OK, Enter or a double-click on a file.
void accept(HWND dialog, FileDialogState& s) {
    HWND entries = GetDlgItem(dialog, IdEntries);
    const int selected = listSelection(entries);
    const FolderEntry* entry =
        selected >= 0 && static_cast<std::size_t>(selected) < s.entries.size()
            ? &s.entries[static_cast<std::size_t>(selected)]
            : nullptr;
    char buffer[LongestTypedName] = {};
    GetDlgItemTextA(dialog, IdName, buffer, sizeof buffer);
    std::string typed = buffer;
    if (entry && entry->kind == FolderEntry::Kind::Folder &&
        (GetFocus() == entries || typed.empty())) {
        enterFolder(dialog, s, s.folder + (s.folder == "/" ? "" : "/") + entry->name);
        return;
    }
    if (typed.empty()) {
        if (!entry)
            return;
        typed = entry->path.empty() ? entry->name : entry->path;
    }
    std::string path = resolveTypedPath(typed, s.folder, s.home);
    if (isFolder(path)) {
        enterFolder(dialog, s, path);
        SetDlgItemTextA(dialog, IdName, "");
        return;
    }
    if (typed.find_first_of("*?") != std::string::npos) {
        // A pattern typed in the name field filters the folder for now.
        const std::string folder = parentFolder(path);
        FolderListing listing = listFolder(folder, {lastStep(path)});
        if (listing.readable) {
            s.folder = folder;
            s.showingRecent = false;
            s.entries = std::move(listing.entries);
            listEntries(dialog, s);
            SetDlgItemTextA(dialog, IdFolderText, folder.c_str());
        }
        return;
    }
    const DWORD flags = s.ofn->Flags;
    if (s.ofn->lpstrDefExt && *s.ofn->lpstrDefExt && !exists(path) &&
        offsetsOf(path).extension == path.size())
        path += std::string(".") + s.ofn->lpstrDefExt;
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !isFolder(parentFolder(path))) {
        complain(dialog, IdName, parentFolder(path) + "\nThis folder does not exist.");
        return;
    }
    if ((flags & OFN_FILEMUSTEXIST) && !exists(path)) {
        complain(dialog, IdName,
                 lastStep(path) + "\nThere is no such file. Check the name and try again.");
        return;
    }
    writeResult(dialog, s, path);
    EndDialog(dialog, s.succeeded ? IDOK : IDCANCEL);
}

void command(HWND dialog, FileDialogState& s, int id, WORD code) {
    switch (id) {
    case IDOK:
        if (code == BN_CLICKED)
            accept(dialog, s);
        return;
    case IDCANCEL:
        if (code == BN_CLICKED)
            EndDialog(dialog, IDCANCEL);
        return;
    case IdUp:
        if (code == BN_CLICKED && s.showingRecent)
            showFolder(dialog, s, s.folder, true);
        else if (code == BN_CLICKED && s.folder != "/")
            enterFolder(dialog, s, parentFolder(s.folder));
        return;
    case IdPlaces:
        if (code == LN_SELCHANGE) {
            const int chosen = listSelection(GetDlgItem(dialog, IdPlaces));
            if (chosen >= 0 && static_cast<std::size_t>(chosen) < s.places.size())
                enterFolder(dialog, s, s.places[static_cast<std::size_t>(chosen)].path);
            else if (chosen >= 0 && !s.recent.empty())
                showRecent(dialog, s);
        }
        return;
    case IdFolderText:
        if (code == PBN_OPEN)
            enterFolder(dialog, s, pathBarChosen(GetDlgItem(dialog, IdFolderText)));
        return;
    case IdFilters:
        if (code == LN_SELCHANGE)
            showFolder(dialog, s, s.folder, true);
        return;
    case IdEntries: {
        if (code == LN_BACK) {
            if (s.showingRecent)
                showFolder(dialog, s, s.folder, true);
            else if (s.folder != "/")
                enterFolder(dialog, s, parentFolder(s.folder));
            return;
        }
        const int selected = listSelection(GetDlgItem(dialog, IdEntries));
        if (selected < 0 || static_cast<std::size_t>(selected) >= s.entries.size())
            return;
        const FolderEntry& entry = s.entries[static_cast<std::size_t>(selected)];
        if (code == LN_SELCHANGE) {
            std::string file;
            if (entry.kind == FolderEntry::Kind::File)
                file = entry.path.empty() ? s.folder + (s.folder == "/" ? "" : "/") + entry.name
                                          : entry.path;
            SendDlgItemMessageA(dialog, IdPreview, PVM_SETFILE, 0,
                                reinterpret_cast<LPARAM>(file.c_str()));
        }
        if (code == LN_SELCHANGE && entry.kind != FolderEntry::Kind::Folder)
            SetDlgItemTextA(dialog, IdName,
                            entry.path.empty() ? entry.name.c_str() : entry.path.c_str());
        if (code == LN_DBLCLK) {
            if (entry.kind == FolderEntry::Kind::Folder)
                enterFolder(dialog, s, s.folder + (s.folder == "/" ? "" : "/") + entry.name);
            else
                accept(dialog, s);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace

} // namespace comdlg

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    using namespace comdlg;
    setExtendedError(0);
    if (!ofn || !ensureDropListClass() || !ensurePathBarClass() || !ensurePreviewClass())
        return FALSE;
    FileDialogState state;
    state.ofn = ofn;
    state.caption = ofn->lpstrTitle && *ofn->lpstrTitle ? ofn->lpstrTitle : DefaultCaption;
    state.home = homeFolder();
    state.places = userPlaces(state.home, configFolder(state.home));
    state.recent = recentPictures(dataFolder(state.home));
    state.filters = parseFilter(ofn->lpstrFilter);
    if (ofn->lpstrFile && ofn->nMaxFile > 0)
        state.initialName = std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    // The desktop's own chooser where it has one; ours when it has none or it failed.
    const DWORD index = ofn->nFilterIndex;
    const std::size_t currentFilter = index >= 1 && index <= state.filters.size() ? index - 1 : 0;
    const DesktopChoice choice =
        chooseOnDesktop(ofn->hwndOwner, state.caption, state.filters, currentFilter);
    if (choice.outcome == DesktopChoice::Outcome::Cancelled)
        return FALSE;
    if (choice.outcome == DesktopChoice::Outcome::Chosen) {
        if (!writePath(*ofn, choice.path)) {
            setExtendedError(FNERR_BUFFERTOOSMALL);
            return FALSE;
        }
        if (choice.filter)
            ofn->nFilterIndex = static_cast<DWORD>(*choice.filter + 1);
        return TRUE;
    }
    // The name field first: typing a name is the quickest way.
    const INT_PTR result = runDialog(ofn->hwndOwner, fileLayout(state),
                                     stateDialogProc<FileDialogState, initialise, command, IdName>,
                                     reinterpret_cast<LPARAM>(&state));
    if (state.tooSmall)
        setExtendedError(FNERR_BUFFERTOOSMALL);
    return result == IDOK && state.succeeded ? TRUE : FALSE;
}
