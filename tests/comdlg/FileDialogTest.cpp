// GetOpenFileNameA on the headless display over a temporary folder tree, driven as a user
// would: what the folder shows, the name field's forms, going into folders and up, the path
// bar, the columns and the picture preview, the checks the flags ask for, the result's path and
// offsets, Cancel; and snapshots of the dialog.
#include "platform/WinApi.h"
#include "platform/comdlg/CommonDialogs.h"
#include "platform/comdlg/controls/internal/ListControl.h"
#include "platform/comdlg/file/internal/PathBar.h"
#include "platform/comdlg/file/internal/PicturePreview.h"
#include "platform/user/VirtualKeys.h"
#include "tests/comdlg/DialogDriver.h"
#include "tests/comdlg/TestScreen.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using comdlg_testing::DialogDriver;
using comdlg_testing::screenAt;
using testing_support::HeadlessSession;

namespace {

// Runs the file-open dialog over a temporary folder tree and checks what it shows and what it
// returns. GetOpenFileNameA blocks until the dialog closes, so a test first queues its steps in a
// DialogDriver, starts the timer and only then makes the call. The steps act as a user and store
// what they see in locals captured by reference, most of which are checked after the call returns.
// The effect of input is generally read in a later step, once the dialog has handled it. The
// fixture owns the tree, the replaced HOME and the buffers the request points to.
constexpr int FolderText = 1201;
constexpr int UpButton = 1202;
constexpr int PlacesList = 1203;
constexpr int EntriesList = 1204;
constexpr int NameEdit = 1205;
constexpr int FiltersList = 1206;
constexpr int Preview = 1208;

// A 24-bit BMP file of `width` x `height` whose pixel (x, y from the top) is colour(x, y),
// 0xRRGGBB.
template <class Colour>
void writeBmp(const std::string& path, int width, int height, Colour colour) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16, a
    // width of 400 needs 1200 and takes no padding.
    const int stride = (width * 3 + 3) / 4 * 4;
    // The pixels follow a 14-byte file header and a 40-byte info header. The vector starts zeroed,
    // so the padding and the header fields not set below, such as compression, are 0.
    std::vector<unsigned char> file(54 + static_cast<std::size_t>(stride) * height);
    // Writes the value lowest byte first, as BMP requires, whatever the byte order of the machine:
    // 54 becomes 36 00 00 00 in hex.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    // Where the pixels begin, counted from the start of the file; the next field is the size of
    // the info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    // A positive height means that the rows are stored from the bottom up.
    put32(22, static_cast<std::uint32_t>(height));
    file[26] = 1;  // planes
    file[28] = 24; // bits
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colour(x, y);
            // Turns the row from the top into its place in the file: with 200 rows, y = 0 goes
            // into stored row 199, the last one.
            const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * stride + 3 * x;
            // Blue comes first in a BMP pixel, so 0xE02020 is stored as 20 20 E0.
            file[at] = static_cast<unsigned char>(c);
            file[at + 1] = static_cast<unsigned char>(c >> 8);
            file[at + 2] = static_cast<unsigned char>(c >> 16);
        }
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // when the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

// The program's filter, as the framework turns "a|b|c|d|" into NUL-separated pairs.
constexpr char ProgramFilter[] = "Bitmap file (*.bmp)\0*.bmp\0All file (*.*)\0*.*\0";

// A folder tree for one test, with a home folder of its own ($HOME points there meanwhile).
class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest() {
        // mkdtemp() replaces the six X's in place, so the pattern has to be a writable string that
        // ends in them.
        std::string pattern = (fs::temp_directory_path() / "filedlg-XXXXXX").string();
        root = mkdtemp(pattern.data());
        // "Album 9" and "Album 10" tell natural order from plain character order, which would put
        // 10 first.
        for (const char* made : {"pics/sub", "pics/Album 10", "pics/Album 9", "pics/locked",
                                 "home/Pictures", "home/.config"})
            fs::create_directories(root + "/" + made);
        // Two bytes are enough where only the names matter; the test that needs real pictures
        // makes them with writeBmp(). The folders must exist by now, as a stream creates none.
        for (const char* made :
             {"pics/clock.bmp", "pics/Clock2.BMP", "pics/clock10.bmp", "pics/notes.txt",
              "pics/.hidden.bmp", "pics/sub/inner.bmp", "home/face.bmp", "home/Pictures/sky.bmp"})
            std::ofstream(root + "/" + made) << "BM";
        // A link may be made to a target that does not exist, which gives the dialog a broken one
        // to list.
        fs::create_symlink(root + "/pics/gone.bmp", root + "/pics/dangling.bmp");
        fs::permissions(root + "/pics/locked", fs::perms::none);
        // No Music folder is made, so of these two only Pictures should turn up among the places.
        std::ofstream(root + "/home/.config/user-dirs.dirs")
            << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n";
        fs::create_directories(root + "/home/.config/gtk-3.0");
        // Each line is a URI, a space and a label. The second names a folder that is not there and
        // should be left out.
        std::ofstream(root + "/home/.config/gtk-3.0/bookmarks")
            << "file://" << root << "/pics/sub Shots\nfile://" << root << "/gone Gone\n";
        fs::create_directories(root + "/home/.local/share");
        // Two recent files, of which only clock.bmp exists; gone.bmp must not be offered.
        std::ofstream(root + "/home/.local/share/recently-used.xbel")
            << "<xbel version=\"1.0\">\n<bookmark href=\"file://" << root
            << "/pics/clock.bmp\" modified=\"2024-01-01T00:00:00Z\"/>\n<bookmark href=\"file://"
            << root << "/pics/gone.bmp\" modified=\"2024-02-01T00:00:00Z\"/>\n</xbel>\n";
        // Copied before setenv() changes the variable, because the pointer from getenv() need not
        // stay valid after that.
        if (const char* home = std::getenv("HOME"))
            savedHome = home;
        setenv("HOME", (root + "/home").c_str(), 1);
        // These variables would take precedence over the folders under HOME, so the files written
        // above would not be the ones read.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        folder = root + "/pics";
    }
    ~FileDialogTest() override {
        // An empty saved value stands for a HOME that was not set at the start.
        if (savedHome.empty())
            unsetenv("HOME");
        else
            setenv("HOME", savedHome.c_str(), 1);
        std::error_code ignored;
        // The folder needs its permissions back before it can be read and removed. The error_code
        // forms keep a failure from throwing out of the destructor.
        fs::permissions(root + "/pics/locked", fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }

    // The structure holds pointers to the fixture's buffers and to the text of `folder`, so these
    // must stay alive and `folder` unchanged until the dialog returns.
    OPENFILENAMEA request(HWND owner, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT) {
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFilter = ProgramFilter;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrInitialDir = folder.c_str();
        ofn.Flags = flags;
        return ofn;
    }

    // Looks in the window active at that moment, so it has to be called from inside a running
    // step: while steps are being queued there is no dialog yet. With a message box on top it
    // finds no list and gives null.
    static HWND item(int id) { return GetDlgItem(DialogDriver::active(), id); }
    // Reads the rows from top to bottom, so comparing the result checks the order as well as the
    // names.
    static std::vector<std::string> shown(int id = EntriesList) {
        std::vector<std::string> names;
        HWND list = item(id);
        for (int i = 0; i < comdlg::listCount(list); ++i)
            names.push_back(comdlg::listText(list, i));
        return names;
    }
    // Clicks the middle of the row showing `name` in the entries.
    static void clickEntry(DialogDriver& driver, const std::string& name) {
        // The row's rectangle comes in the list's client coordinates, which is what clickAt()
        // expects. The name must be in the list, as the index found goes straight into the
        // message.
        HWND list = item(EntriesList);
        RECT row{};
        SendMessageA(list, comdlg::LM_ITEMRECT, static_cast<WPARAM>(comdlg::listFind(list, name)),
                     reinterpret_cast<LPARAM>(&row));
        driver.clickAt(list, static_cast<int>(row.left + row.right) / 2,
                       static_cast<int>(row.top + row.bottom) / 2);
    }
    // The rectangle is in the bar's client coordinates.
    static void clickButton(DialogDriver& driver, HWND bar, const RECT& r) {
        driver.clickAt(bar, static_cast<int>(r.left + r.right) / 2,
                       static_cast<int>(r.top + r.bottom) / 2);
    }
    // The same control is the path bar; its window text is the path of the folder shown, or
    // "Recent" for that place.
    static std::string folderShown() {
        char text[1024] = {};
        GetDlgItemTextA(DialogDriver::active(), FolderText, text, sizeof text);
        return text;
    }
    std::string snapshotPath(const std::string& name) const {
        const std::string snapshots = std::string(HLVRY_BINARY_DIR) + "/snapshots";
        fs::create_directories(snapshots);
        return snapshots + "/" + name;
    }

    std::string root;
    std::string folder;
    std::string savedHome;
    // Results are written here. A new fixture is made for each test, so both start empty; a test
    // that opens the dialog twice has to clear `file` itself.
    char file[512] = {};
    char title[64] = {};
};

} // namespace

TEST_F(FileDialogTest, TheFolderShowsFoldersFirstInNaturalOrderAndTheFilterChoosesFiles) {
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    OPENFILENAMEA ofn = request(driver.owner());
    std::vector<std::string> bitmaps, everything;
    driver.then([&] {
        EXPECT_EQ(folderShown(), folder);
        bitmaps = shown();
        session.screen().writePng(snapshotPath("FileDialog-96.png"));
        // The key goes to the control with the focus, so the filter list needs it first. The new
        // entries are read in the next step.
        SetFocus(item(FiltersList));
        driver.key(VK_DOWN); // "All file (*.*)"
    });
    driver.then([&] {
        everything = shown();
        driver.key(VK_ESCAPE);
    });
    driver.start();
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    // FALSE with an error of 0 means that the user cancelled, as opposed to a failure of the
    // dialog.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The unreadable folder and the broken link are there, as what they are.
    EXPECT_EQ(bitmaps,
              (std::vector<std::string>{"Album 9", "Album 10", "locked", "sub", "clock.bmp",
                                        "Clock2.BMP", "clock10.bmp", "dangling.bmp"}));
    // Only notes.txt is added: .hidden.bmp is missing under both filters. Clock2.BMP was already
    // there under *.bmp, so the filter ignores case.
    EXPECT_EQ(everything,
              (std::vector<std::string>{"Album 9", "Album 10", "locked", "sub", "clock.bmp",
                                        "Clock2.BMP", "clock10.bmp", "dangling.bmp", "notes.txt"}));
}

TEST_F(FileDialogTest, OkOnAFileGivesItsFullPathOffsetsAndTitle) {
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    OPENFILENAMEA ofn = request(driver.owner());
    // Puts the focus in the list, so that the letters typed next reach it and not the name field.
    driver.then([&] { driver.click(item(EntriesList)); });
    // Neither clock.bmp nor Clock2.BMP begins with these letters, so just one entry fits.
    driver.then([&] { driver.type("clock1"); }); // type-ahead: clock10.bmp
    driver.then([&] { driver.key(VK_RETURN); });
    driver.start();
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    const std::string expected = folder + "/clock10.bmp";
    EXPECT_EQ(std::string(file), expected);
    // Both offsets count from 0 into the full path: the name begins after the folder and its
    // slash, the extension after the dot, three characters before the end.
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
    EXPECT_EQ(ofn.nFileExtension, expected.size() - 3);
    EXPECT_STREQ(title, "clock10.bmp");
    // Filters are numbered from 1.
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

TEST_F(FileDialogTest, TheNameFieldTakesNamesPathsAndHome) {
    struct Case {
        std::vector<std::string> typed; // each followed by Enter
        std::string expected;           // under root
    } const cases[] = {
        {{"notes.txt"}, "/pics/notes.txt"},
        {{"sub/inner.bmp"}, "/pics/sub/inner.bmp"},
        {{"../home/face.bmp"}, "/home/face.bmp"},
        {{"~/Pictures/sky.bmp"}, "/home/Pictures/sky.bmp"},
        {{"~", "face.bmp"}, "/home/face.bmp"},         // into home, then a name there
        {{"sub", "inner.bmp"}, "/pics/sub/inner.bmp"}, // a folder's name goes into it
        {{"@ROOT/pics/clock.bmp"}, "/pics/clock.bmp"}, // absolute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.front());
        // The result of the case before would otherwise be passed in as the starting name.
        file[0] = '\0';
        HeadlessSession session({}, screenAt(96));
        DialogDriver driver(session);
        OPENFILENAMEA ofn = request(driver.owner());
        for (std::string typed : c.typed) {
            // The temporary folder's name is known only at run time, so a marker stands for it:
            // "@ROOT/pics/clock.bmp" loses its first 5 characters and becomes root +
            // "/pics/clock.bmp".
            if (typed.rfind("@ROOT", 0) == 0)
                typed = root + typed.substr(5);
            // The text is captured by value, as the loop variable is gone by the time the step
            // runs; the driver outlives the call and can be captured by reference.
            driver.then([&driver, typed] { driver.typeInto(item(NameEdit), typed); });
            driver.then([&driver] { driver.key(VK_RETURN); });
        }
        driver.start();
        ASSERT_TRUE(GetOpenFileNameA(&ofn));
        // With two entries typed, the first Enter must only have changed the folder; had it closed
        // the dialog, the second name would be missing here.
        EXPECT_EQ(std::string(file), root + c.expected);
    }
}

TEST_F(FileDialogTest, FoldersOpenByDoubleClickAndEnterAndUpOrBackspaceGoBack) {
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    OPENFILENAMEA ofn = request(driver.owner());
    std::string inSub, afterUp, inAlbum, afterBack, inLocked;
    driver.then([&] {
        HWND list = item(EntriesList);
        RECT row{};
        SendMessageA(list, comdlg::LM_ITEMRECT, static_cast<WPARAM>(comdlg::listFind(list, "sub")),
                     reinterpret_cast<LPARAM>(&row));
        const int y = static_cast<int>(row.top + row.bottom) / 2;
        // Both clicks fall on the same point within one step, so that they arrive close enough
        // together to count as a double-click.
        driver.clickAt(list, 30, y);
        driver.clickAt(list, 30, y); // a double-click goes into the folder
    });
    driver.then([&] {
        inSub = folderShown();
        driver.click(item(UpButton));
    });
    driver.then([&] {
        afterUp = folderShown();
        HWND list = item(EntriesList);
        // Selecting this way does not move the focus, which the list still needs to receive Enter.
        comdlg::listSelect(list, comdlg::listFind(list, "Album 10"));
        SetFocus(list);
        driver.key(VK_RETURN); // Enter on a folder goes into it
    });
    driver.then([&] {
        inAlbum = folderShown();
        driver.key(VK_BACK); // and Backspace back up
    });
    driver.then([&] {
        afterBack = folderShown();
        HWND list = item(EntriesList);
        comdlg::listSelect(list, comdlg::listFind(list, "locked"));
        SetFocus(list);
        driver.key(VK_RETURN); // cannot be opened: a message, and the folder stays
    });
    driver.then([&] {
        // A message box has no entries list, so a null result means that it is the active window.
        // If the folder did open, the dialog is still active and no key is sent.
        if (GetDlgItem(DialogDriver::active(), EntriesList) == nullptr)
            driver.key(VK_RETURN); // the message box
    });
    driver.then([&] {
        inLocked = folderShown();
        driver.key(VK_ESCAPE);
    });
    driver.start();
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(inSub, folder + "/sub");
    EXPECT_EQ(afterUp, folder);
    EXPECT_EQ(inAlbum, folder + "/Album 10");
    EXPECT_EQ(afterBack, folder);
    // Permission bits do not stop the superuser, who may get into the folder, so the check is left
    // out then.
    if (geteuid() != 0) {
        EXPECT_EQ(inLocked, folder);
    }
}

TEST_F(FileDialogTest, FileMustExistKeepsTheDialogOpenAndASmallBufferFails) {
    {
        HeadlessSession session({}, screenAt(96));
        DialogDriver driver(session);
        OPENFILENAMEA ofn = request(driver.owner(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
        HWND dialog = nullptr;
        bool stayedOpen = false;
        driver.then([&] {
            // Remembered so that later steps can tell the dialog from a message box by comparing
            // the active window with it.
            dialog = DialogDriver::active();
            driver.typeInto(item(NameEdit), "missing.bmp");
        });
        driver.then([&] { driver.key(VK_RETURN); });
        bool messageShown = false;
        driver.then([&] {
            messageShown = DialogDriver::active() != dialog;
            // Without a message box the key would go to the dialog itself.
            if (messageShown)
                driver.key(VK_RETURN); // the message box
        });
        driver.then([&] {
            // The box is closed by now, so the dialog must be the active window again before a
            // name that exists is typed.
            stayedOpen = DialogDriver::active() == dialog;
            driver.typeInto(item(NameEdit), "clock.bmp");
        });
        driver.then([&] { driver.key(VK_RETURN); });
        driver.start();
        ASSERT_TRUE(GetOpenFileNameA(&ofn));
        EXPECT_TRUE(messageShown);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(std::string(file), folder + "/clock.bmp");
    }
    {
        HeadlessSession session({}, screenAt(192));
        DialogDriver driver(session);
        file[0] = '\0';
        OPENFILENAMEA ofn = request(driver.owner());
        // The buffer really has 512 bytes; only the size stated is too small for the full path.
        ofn.nMaxFile = 8;
        driver.then([&] {
            session.screen().writePng(snapshotPath("FileDialog-192.png"));
            driver.typeInto(item(NameEdit), "clock.bmp");
        });
        driver.then([&] { driver.key(VK_RETURN); });
        driver.start();
        EXPECT_FALSE(GetOpenFileNameA(&ofn));
        // The code tells this failure from a cancelled dialog, which also returns FALSE.
        EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    }
}

// The places: home, the user folders that exist, the bookmarks that exist with their labels, and
// the recent pictures that exist, whose full path a choice there gives.
TEST_F(FileDialogTest, PlacesHoldUserFoldersBookmarksAndRecentPictures) {
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    OPENFILENAMEA ofn = request(driver.owner());
    std::vector<std::string> places, recent;
    std::string inRecent;
    driver.then([&] {
        places = shown(PlacesList);
        SetFocus(item(PlacesList));
        // End goes to the last place in the list.
        driver.key(VK_END); // "Recent"
    });
    driver.then([&] {
        recent = shown();
        inRecent = folderShown();
        SetFocus(item(EntriesList));
        // The list has the focus but nothing chosen in it yet; Down picks the first entry, which
        // Enter then accepts.
        driver.key(VK_DOWN);
    });
    driver.then([&] { driver.key(VK_RETURN); });
    driver.start();
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    // Music and the bookmark "Gone" are absent, as their folders do not exist.
    EXPECT_EQ(places, (std::vector<std::string>{"Home", "Pictures", "Shots", "Recent"}));
    EXPECT_EQ(recent, (std::vector<std::string>{"clock.bmp"}));
    EXPECT_EQ(inRecent, "Recent");
    // "Recent" is no folder on the disk, so the path has to come from the entry and not from the
    // place shown.
    EXPECT_EQ(std::string(file), folder + "/clock.bmp");
}

// The path bar: a click on a folder's button opens it, and the deeper buttons stay (the trail)
// so that the way back is a click too; the keyboard reaches it; a path too long for the bar
// keeps the folder shown in sight behind a "<" that opens the last folder it hides.
TEST_F(FileDialogTest, ThePathBarOpensTheFolderOfEachButton) {
    std::string deep = folder + "/sub";
    // The path grows with each round, so each folder is made inside the one before and `deep` ends
    // as the innermost.
    for (const char* step : {"a folder with a name long enough to fill a bar",
                             "and another one below it, as long as the first", "shown"})
        fs::create_directories(deep += std::string("/") + step);
    // The number of slashes in a path is the index of its last folder's button, with the root as
    // 0: in "/tmp/x/pics" it is 3.
    const int picsStep = static_cast<int>(std::count(folder.begin(), folder.end(), '/'));
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    const std::string start = folder + "/sub";
    OPENFILENAMEA ofn = request(driver.owner());
    // The request keeps the pointer, so the path needs a named string that lives until the call
    // returns.
    ofn.lpstrInitialDir = start.c_str();
    std::vector<std::string> opened;
    // Both start with the value that fails the checks below, so a step that never gets that far is
    // noticed.
    bool lessShown = true, subKept = false;
    driver.then([&] {
        HWND bar = item(FolderText);
        RECT r{};
        lessShown = SendMessageA(bar, comdlg::PBM_GETLESSRECT, 0, reinterpret_cast<LPARAM>(&r));
        // A failed ASSERT inside a step leaves only that step; the driver still runs the ones
        // after it.
        ASSERT_TRUE(comdlg::pathBarButtonRect(bar, picsStep, &r));
        clickButton(driver, bar, r);
    });
    driver.then([&] {
        opened.push_back(folderShown());
        RECT r{};
        // The dialog now shows pics, yet the button one step deeper, for sub, should still be
        // there.
        subKept = comdlg::pathBarButtonRect(item(FolderText), picsStep + 1, &r);
        if (subKept)
            clickButton(driver, item(FolderText), r);
    });
    driver.then([&] {
        opened.push_back(folderShown());
        SetFocus(item(FolderText)); // as "Look in:"'s mnemonic or Tab puts it there
        // Left moves from the button of sub to that of its parent, and Enter opens it.
        driver.key(VK_LEFT);
        driver.key(VK_RETURN);
    });
    driver.then([&] {
        opened.push_back(folderShown());
        driver.typeInto(item(NameEdit), deep);
        driver.key(VK_RETURN); // into the deepest folder
    });
    RECT shown{}, less{};
    int firstShown = -1;
    driver.then([&] {
        opened.push_back(folderShown());
        HWND bar = item(FolderText);
        const int deepest = static_cast<int>(std::count(deep.begin(), deep.end(), '/'));
        EXPECT_TRUE(comdlg::pathBarButtonRect(bar, deepest, &shown));
        // Goes from the deepest folder towards the root and overwrites the result for each button
        // that has a rectangle, so it ends as the lowest index in sight, or -1 if there is none.
        for (int step = deepest; step >= 0; --step)
            if (RECT r{}; comdlg::pathBarButtonRect(bar, step, &r))
                firstShown = step;
        ASSERT_TRUE(SendMessageA(bar, comdlg::PBM_GETLESSRECT, 0, reinterpret_cast<LPARAM>(&less)));
        session.screen().writePng(snapshotPath("FileDialog-PathBar.png"));
        clickButton(driver, bar, less);
    });
    driver.then([&] {
        opened.push_back(folderShown());
        driver.key(VK_ESCAPE);
    });
    driver.start();
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_FALSE(lessShown) << "the whole path fits";
    EXPECT_TRUE(subKept) << "going up lost the way back";
    // Above 0 means that at least the root's button is hidden.
    ASSERT_GT(firstShown, 0) << "the long path did not collapse";
    std::string hidden = deep;
    // Cuts off one folder for each step from the deepest to the first shown, which leaves the last
    // hidden one. With a deepest step of 7 and a first shown of 6, two are cut and the folder of
    // step 5 remains.
    for (int step = static_cast<int>(std::count(deep.begin(), deep.end(), '/')); step >= firstShown;
         --step)
        hidden = hidden.substr(0, hidden.rfind('/'));
    // In order: the button of pics, the button of sub, Left and Enter, the typed path, and "<".
    EXPECT_EQ(opened, (std::vector<std::string>{folder, folder + "/sub", folder, deep, hidden}));
    EXPECT_LT(less.right, shown.left);
}

// The columns: a file's size in human units and its date, a folder's date without a size; the
// preview: a BMP file chosen in the list shown whole, scaled to fit with its aspect kept, and
// nothing for a file that is not a picture or one past the preview's limits.
TEST_F(FileDialogTest, EntriesShowSizesAndDatesAndAChosenPictureIsPreviewed) {
    // Written as 0xRRGGBB, the form both writeBmp() and pixelAt() use.
    constexpr std::uint32_t Red = 0xE02020, Blue = 0x2040C0, Window = 0xFFFFFF;
    writeBmp(folder + "/halves.bmp", 400, 200,
             [](int x, int) { return x < 200 ? Red : Blue; }); // 240,054 bytes: "234 KB"
    writeBmp(folder + "/vast.bmp", 20000, 1, [](int, int) { return Red; }); // wider than 16384
    std::ofstream(folder + "/notes.txt") << std::string(1536, 'n');         // "1.5 KB"
    // Noon keeps the local date at 3 February in zones from 12 hours behind UTC to just under 12
    // ahead.
    const auto old = std::chrono::system_clock::from_time_t(981201600);     // 3 Feb 2001, 12:00 UTC
    // Has to come after the text is written, because writing sets the time anew.
    fs::last_write_time(folder + "/notes.txt", fs::file_time_type::clock::from_sys(old));
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    OPENFILENAMEA ofn = request(driver.owner());
    // Counted from 1; the first filter would hide notes.txt.
    ofn.nFilterIndex = 2; // all files
    struct Row {
        std::string size, date;
    };
    std::vector<Row> rows;
    RECT picture{};
    std::vector<std::uint32_t> seen;
    // Both start true, so a step that did not run cannot pass for an empty preview.
    bool previewAfter[2] = {true, true};
    driver.then([&] { clickEntry(driver, "halves.bmp"); });
    driver.then([&] {
        HWND list = item(EntriesList);
        for (const char* name : {"sub", "notes.txt", "halves.bmp"}) {
            const int i = comdlg::listFind(list, name);
            // Column 1 is the size and column 2 the date.
            rows.push_back({comdlg::listCell(list, i, 1), comdlg::listCell(list, i, 2)});
        }
        HWND preview = item(Preview);
        // The message answers false when no picture is shown; otherwise it fills in the rectangle
        // in the preview's client coordinates.
        ASSERT_TRUE(SendMessageA(preview, comdlg::PVM_GETPICTURERECT, 0,
                                 reinterpret_cast<LPARAM>(&picture)));
        POINT origin{0, 0};
        ClientToScreen(preview, &origin);
        const int w = static_cast<int>(picture.right - picture.left);
        const int h = static_cast<int>(picture.bottom - picture.top);
        const int midY = origin.y + static_cast<int>(picture.top) + h / 2;
        // A quarter and three quarters of the width lie well inside the two halves, away from the
        // seam that scaling may blend.
        for (int x : {w / 4, 3 * w / 4})
            seen.push_back(session.screen().pixelAt(origin.x + picture.left + x, midY));
        // One row above the picture, where the background must show.
        seen.push_back(
            session.screen().pixelAt(origin.x + picture.left + w / 2, origin.y + picture.top - 1));
        session.screen().writePng(snapshotPath("FileDialog-Preview.png"));
        clickEntry(driver, "notes.txt");
    });
    driver.then([&] {
        previewAfter[0] = SendMessageA(item(Preview), comdlg::PVM_GETPICTURERECT, 0,
                                       reinterpret_cast<LPARAM>(&picture));
        clickEntry(driver, "vast.bmp");
    });
    driver.then([&] {
        previewAfter[1] = SendMessageA(item(Preview), comdlg::PVM_GETPICTURERECT, 0,
                                       reinterpret_cast<LPARAM>(&picture));
        driver.key(VK_ESCAPE);
    });
    driver.start();
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].size, "");
    EXPECT_FALSE(rows[0].date.empty());
    EXPECT_EQ(rows[1].size, "1.5 KB");
    EXPECT_EQ(rows[1].date, "3 Feb 2001");
    EXPECT_EQ(rows[2].size, "234 KB");
    // The step that fills these lists may have stopped early at its ASSERT, so the sizes are
    // checked before indexing.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Red);
    EXPECT_EQ(seen[1], Blue);
    EXPECT_EQ(seen[2], Window); // the picture ends where its rectangle says
    const long w = picture.right - picture.left, h = picture.bottom - picture.top;
    EXPECT_LT(w, 400) << "the picture was not scaled down";
    // The source is 400 by 200, twice as wide as high; one pixel is allowed for rounding.
    EXPECT_NEAR(w, 2 * h, 1) << "the aspect was not kept";
    EXPECT_FALSE(previewAfter[0]) << "a text file previewed";
    EXPECT_FALSE(previewAfter[1]) << "a picture past the limits previewed";
}
