// GetOpenFileNameA on the headless display over a temporary folder tree, driven as a user
// would: what the folder shows, the name field's forms, going into folders and up, the checks
// the flags ask for, the result's path and offsets, Cancel; and snapshots of the dialog.
#include "platform/WinApi.h"
#include "platform/comdlg/CommonDialogs.h"
#include "platform/comdlg/controls/internal/ListControl.h"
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

constexpr int FolderText = 1201;
constexpr int UpButton = 1202;
constexpr int PlacesList = 1203;
constexpr int EntriesList = 1204;
constexpr int NameEdit = 1205;
constexpr int FiltersList = 1206;

// The program's filter, as the framework turns "a|b|c|d|" into NUL-separated pairs.
constexpr char ProgramFilter[] = "Bitmap file (*.bmp)\0*.bmp\0All file (*.*)\0*.*\0";

// A folder tree for one test, with a home folder of its own ($HOME points there meanwhile).
class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest() {
        std::string pattern = (fs::temp_directory_path() / "filedlg-XXXXXX").string();
        root = mkdtemp(pattern.data());
        for (const char* made : {"pics/sub", "pics/Album 10", "pics/Album 9", "pics/locked",
                                 "home/Pictures", "home/.config"})
            fs::create_directories(root + "/" + made);
        for (const char* made :
             {"pics/clock.bmp", "pics/Clock2.BMP", "pics/clock10.bmp", "pics/notes.txt",
              "pics/.hidden.bmp", "pics/sub/inner.bmp", "home/face.bmp", "home/Pictures/sky.bmp"})
            std::ofstream(root + "/" + made) << "BM";
        fs::create_symlink(root + "/pics/gone.bmp", root + "/pics/dangling.bmp");
        fs::permissions(root + "/pics/locked", fs::perms::none);
        std::ofstream(root + "/home/.config/user-dirs.dirs")
            << "XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n";
        fs::create_directories(root + "/home/.config/gtk-3.0");
        std::ofstream(root + "/home/.config/gtk-3.0/bookmarks")
            << "file://" << root << "/pics/sub Shots\nfile://" << root << "/gone Gone\n";
        fs::create_directories(root + "/home/.local/share");
        std::ofstream(root + "/home/.local/share/recently-used.xbel")
            << "<xbel version=\"1.0\">\n<bookmark href=\"file://" << root
            << "/pics/clock.bmp\" modified=\"2024-01-01T00:00:00Z\"/>\n<bookmark href=\"file://"
            << root << "/pics/gone.bmp\" modified=\"2024-02-01T00:00:00Z\"/>\n</xbel>\n";
        if (const char* home = std::getenv("HOME"))
            savedHome = home;
        setenv("HOME", (root + "/home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        folder = root + "/pics";
    }
    ~FileDialogTest() override {
        if (savedHome.empty())
            unsetenv("HOME");
        else
            setenv("HOME", savedHome.c_str(), 1);
        std::error_code ignored;
        fs::permissions(root + "/pics/locked", fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }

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

    static HWND item(int id) { return GetDlgItem(DialogDriver::active(), id); }
    static std::vector<std::string> shown(int id = EntriesList) {
        std::vector<std::string> names;
        HWND list = item(id);
        for (int i = 0; i < comdlg::listCount(list); ++i)
            names.push_back(comdlg::listText(list, i));
        return names;
    }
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
        SetFocus(item(FiltersList));
        driver.key(VK_DOWN); // "All file (*.*)"
    });
    driver.then([&] {
        everything = shown();
        driver.key(VK_ESCAPE);
    });
    driver.start();
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The unreadable folder and the broken link are there, as what they are.
    EXPECT_EQ(bitmaps,
              (std::vector<std::string>{"Album 9", "Album 10", "locked", "sub", "clock.bmp",
                                        "Clock2.BMP", "clock10.bmp", "dangling.bmp"}));
    EXPECT_EQ(everything,
              (std::vector<std::string>{"Album 9", "Album 10", "locked", "sub", "clock.bmp",
                                        "Clock2.BMP", "clock10.bmp", "dangling.bmp", "notes.txt"}));
}

TEST_F(FileDialogTest, OkOnAFileGivesItsFullPathOffsetsAndTitle) {
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    OPENFILENAMEA ofn = request(driver.owner());
    driver.then([&] { driver.click(item(EntriesList)); });
    driver.then([&] { driver.type("clock1"); }); // type-ahead: clock10.bmp
    driver.then([&] { driver.key(VK_RETURN); });
    driver.start();
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    const std::string expected = folder + "/clock10.bmp";
    EXPECT_EQ(std::string(file), expected);
    EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
    EXPECT_EQ(ofn.nFileExtension, expected.size() - 3);
    EXPECT_STREQ(title, "clock10.bmp");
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
        file[0] = '\0';
        HeadlessSession session({}, screenAt(96));
        DialogDriver driver(session);
        OPENFILENAMEA ofn = request(driver.owner());
        for (std::string typed : c.typed) {
            if (typed.rfind("@ROOT", 0) == 0)
                typed = root + typed.substr(5);
            driver.then([&driver, typed] { driver.typeInto(item(NameEdit), typed); });
            driver.then([&driver] { driver.key(VK_RETURN); });
        }
        driver.start();
        ASSERT_TRUE(GetOpenFileNameA(&ofn));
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
        const int row = static_cast<int>(SendMessageA(list, comdlg::LM_ROWHEIGHT, 0, 0));
        const int y = comdlg::listFind(list, "sub") * row + row / 2 + 1;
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
            dialog = DialogDriver::active();
            driver.typeInto(item(NameEdit), "missing.bmp");
        });
        driver.then([&] { driver.key(VK_RETURN); });
        bool messageShown = false;
        driver.then([&] {
            messageShown = DialogDriver::active() != dialog;
            if (messageShown)
                driver.key(VK_RETURN); // the message box
        });
        driver.then([&] {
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
        ofn.nMaxFile = 8;
        driver.then([&] {
            session.screen().writePng(snapshotPath("FileDialog-192.png"));
            driver.typeInto(item(NameEdit), "clock.bmp");
        });
        driver.then([&] { driver.key(VK_RETURN); });
        driver.start();
        EXPECT_FALSE(GetOpenFileNameA(&ofn));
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
        driver.key(VK_END); // "Recent"
    });
    driver.then([&] {
        recent = shown();
        inRecent = folderShown();
        SetFocus(item(EntriesList));
        driver.key(VK_DOWN);
    });
    driver.then([&] { driver.key(VK_RETURN); });
    driver.start();
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(places, (std::vector<std::string>{"Home", "Pictures", "Shots", "Recent"}));
    EXPECT_EQ(recent, (std::vector<std::string>{"clock.bmp"}));
    EXPECT_EQ(inRecent, "Recent");
    EXPECT_EQ(std::string(file), folder + "/clock.bmp");
}
