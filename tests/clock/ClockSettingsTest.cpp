// The clock's settings in the per-user registry: defaults, limits, what is written and what is
// only read, the picture, the program's own key, and the registry's faults seen from the clock.
#include "clock/ClockWnd.h"
#include "platform/kernel/internal/HiveFile.h"
#include "platform/kernel/internal/Program.h"
#include "platform/kernel/internal/Registry.h"
#include "platform/kernel/internal/RegistryHive.h"
#include "tests/support/BmpSuite.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/LargeHive.h"
#include "tests/support/TemporaryHive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::HeadlessSession;
using testing_support::TemporaryHive;

namespace {

// Start of a section's header line as the settings file spells it. A test adds the section name
// and "]\n", so "Pos" gives the whole header of the key that holds the position.
const std::string Key = "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\";

// A process starts with no region window made yet; tests in one process start each anew.
struct FreshRegionWindows : CRgnWnd {
    // The counter is static and so outlives each test's windows. The derived struct exists only to
    // reach it from outside CRgnWnd.
    static void reset() { s_nNextSerial = 4096; }
};

// The program's file name, set before the application object reads it.
struct StartedAs {
    // The work is done in a constructor so that it can run during the fixture's member
    // initialisation; SetUp would be too late, because app is already built by then.
    explicit StartedAs(const char* path) { kernel::setProgramPath(path); }
};

class ClockSettingsTest : public ::testing::Test {
protected:
    // Runs once all members are built. The registry key must be set before the first LoadSettings
    // or store, since the sections lie under it.
    void SetUp() override {
        FreshRegionWindows::reset();
        app.SetRegistryKey("Korvessa Lab");
    }

    // Values as another program (or the user by hand) would store them.
    void store(const char* section, const char* entry, DWORD type, const void* data, DWORD size) {
        // The caller owns the returned key and has to close it. A failed ASSERT in this helper
        // ends the helper only; the test that called it goes on.
        HKEY key = app.GetSectionKey(section);
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(RegSetValueExA(key, entry, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void storeInt(const char* section, const char* entry, int value) {
        store(section, entry, REG_DWORD, &value, sizeof value);
    }
    // The size counts the terminating zero, so "1234" is stored as five bytes and "7" as two.
    // StoredTypesAreNotExamined relies on these lengths when it passes text to integer entries.
    void storeText(const char* section, const char* entry, const char* text, DWORD type = REG_SZ) {
        store(section, entry, type, text, static_cast<DWORD>(std::strlen(text) + 1));
    }
    // A window for the clock, so that it can tell where it is.
    void createWindow(int x, int y) {
        // The qualified name makes the plain region window of the base class. SaveSettings takes
        // the position from the window, so tests that save call this first.
        ASSERT_TRUE(clock.CRgnWnd::Create(CRect(x, y, x + 100, y + 100), nullptr, TRUE));
    }

    // Declaration order matters: the path is set and the hive and session stand before app and
    // clock are built, and destruction runs the other way, with the clock going first.
    StartedAs program{"/usr/local/bin/Hlvry"};
    TemporaryHive hive;
    HeadlessSession session;
    CWinApp app;
    CClockWnd clock;
};

TEST_F(ClockSettingsTest, FirstStartTakesEveryDefaultAndCreatesTheSectionsEmpty) {
    ASSERT_TRUE(clock.LoadSettings());
    EXPECT_EQ(clock.m_nPosX, 100);
    EXPECT_EQ(clock.m_nPosY, 100);
    // A COLORREF is 0x00BBGGRR, so this is blue, and the 0xFFFF00 of the seconds below is cyan.
    EXPECT_EQ(clock.m_crText, 0xFF0000u);
    EXPECT_EQ(clock.m_nFontHeight, 70);
    EXPECT_FALSE(clock.m_bShowDate);
    EXPECT_EQ(clock.m_strDateFormat, "%#x %A");
    EXPECT_EQ(clock.m_strFaceName, "Times New Roman");
    EXPECT_FALSE(clock.m_bStrikeOut);
    EXPECT_FALSE(clock.m_bUnderline);
    EXPECT_TRUE(clock.m_bBold);
    EXPECT_FALSE(clock.m_bItalic);
    EXPECT_EQ(clock.m_crSec, 0xFFFF00u);
    EXPECT_EQ(clock.m_nInterval, 2);
    EXPECT_TRUE(clock.m_bFullDrag);
    EXPECT_FALSE(clock.m_bUseBitmap);
    EXPECT_FALSE(clock.m_bShapePicture);
    EXPECT_EQ(clock.m_strPicturePath, "");
    EXPECT_EQ(clock.m_bmpPicture.GetSafeHandle(), nullptr);

    // Read only after LoadSettings, because loading is what creates the section keys looked for
    // here.
    const std::string text = hive.text();
    for (const char* section : {"Pos", "Font", "Date", "Sec", "Option", "PictImage"})
        EXPECT_NE(text.find(Key + section + "]\n"), std::string::npos) << section;
    // Every stored value is written as a name, an equals sign and its data, so a file without any
    // equals sign holds keys but no values.
    EXPECT_EQ(text.find('='), std::string::npos) << "reading wrote values:\n" << text;
}

TEST_F(ClockSettingsTest, LimitsApplyToPositionHeightAndIntervalsBelowOne) {
    struct Case {
        const char* section;
        const char* entry;
        int stored;
        int loaded;
    };
    // Positions are accepted from -2000 to 10000 with both ends included, heights from 11 to 499.
    // Outside these the default comes back, 100 or 70. An interval below 1 becomes 1 and not the
    // default of 2, and 1000 passes unchanged.
    const Case cases[] = {
        {"Pos", "x", -2000, -2000},      {"Pos", "x", 10000, 10000}, {"Pos", "x", -2001, 100},
        {"Pos", "x", 10001, 100},        {"Pos", "y", -2000, -2000}, {"Pos", "y", 10001, 100},
        {"Font", "height", 10, 70},      {"Font", "height", 11, 11}, {"Font", "height", 499, 499},
        {"Font", "height", 500, 70},     {"Sec", "interval", 0, 1},  {"Sec", "interval", -5, 1},
        {"Sec", "interval", 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << " " << c.entry << " " << c.stored);
        storeInt(c.section, c.entry, c.stored);
        clock.LoadSettings();
        // The entry is turned into a std::string because comparing two const char pointers would
        // compare addresses, not text.
        const int loaded = std::string(c.entry) == "x"        ? clock.m_nPosX
                           : std::string(c.entry) == "y"      ? clock.m_nPosY
                           : std::string(c.entry) == "height" ? clock.m_nFontHeight
                                                              : clock.m_nInterval;
        EXPECT_EQ(loaded, c.loaded);
    }
    // Each coordinate is checked on its own.
    storeInt("Pos", "x", 10001);
    // The last y case of the table left 10001 in the registry, so y needs a good value here. The
    // rejected x falls back to 100 while y keeps its 250.
    storeInt("Pos", "y", 250);
    clock.LoadSettings();
    EXPECT_EQ(clock.m_nPosX, 100);
    EXPECT_EQ(clock.m_nPosY, 250);

    storeText("Font", "facename", "");
    clock.LoadSettings();
    EXPECT_EQ(clock.m_strFaceName, "Times New Roman");
}

TEST_F(ClockSettingsTest, StoredTypesAreNotExamined) {
    storeText("Font", "height", "1234");       // five bytes under an integer entry
    storeText("Sec", "interval", "7", REG_SZ); // two bytes: '7' and the zero
    // Text stored under a binary type, with its own terminating zero, has to load just as a REG_SZ
    // value does.
    const BYTE raw[] = {'A', 'r', 'i', 'a', 'l', 0};
    store("Font", "facename", REG_BINARY, raw, sizeof raw);
    clock.LoadSettings();
    EXPECT_EQ(clock.m_nFontHeight, 70) << "longer than four bytes gives the default";
    // The bytes 0x37 and 0 read as a little-endian integer give 55, the code of '7', provided the
    // two bytes that were not stored count as zero. 55 is above the lower limit of 1, so it stays.
    EXPECT_EQ(clock.m_nInterval, '7') << "shorter data reads as its bytes";
    EXPECT_EQ(clock.m_strFaceName, "Arial");
}

TEST_F(ClockSettingsTest, SaveWritesFifteenValuesAndTheRealPosition) {
    storeText("Date", "Format", "%Y-%m-%d");
    storeInt("Option", "FullDrag", 0);
    clock.LoadSettings();
    EXPECT_EQ(clock.m_strDateFormat, "%Y-%m-%d");
    EXPECT_FALSE(clock.m_bFullDrag);
    // The window's corner is what the save must write: 300 is 0x12c and 40 is 0x28 in the lines
    // expected below.
    createWindow(300, 40);
    clock.m_nPosX = 1; // not what is saved
    clock.m_nFontHeight = 88;
    clock.m_strFaceName = "Liberation Sans";
    ASSERT_TRUE(clock.SaveSettings());

    const std::string text = hive.text();
    // The entry "color" occurs twice, in the Font and Sec sections, and only the values tell them
    // apart: 00ff0000 for the text and 00ffff00 for the seconds.
    for (const char* line :
         {"\"x\"=dword:0000012c", "\"y\"=dword:00000028", "\"color\"=dword:00ff0000",
          "\"height\"=dword:00000058", "\"Show\"=dword:00000000",
          "\"facename\"=\"Liberation Sans\"", "\"strikeout\"=dword:00000000",
          "\"underline\"=dword:00000000", "\"bold\"=dword:00000001", "\"italic\"=dword:00000000",
          "\"color\"=dword:00ffff00", "\"interval\"=dword:00000002",
          "\"ShapePicture\"=dword:00000000", "\"UseBitmap\"=dword:00000000", "\"Path\"=\"\""})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // Counts every place where the text occurs, moving on by one character after each hit.
    auto count = [&](const std::string& s) {
        std::size_t n = 0;
        for (std::size_t at = text.find(s); at != std::string::npos; at = text.find(s, at + 1))
            ++n;
        return n;
    };
    // Integers show as "=dword:" and strings as an equals sign and a quote. Here that is 14
    // integers and 3 strings, 17 in all, so a save that wrote one more entry would fail the test.
    EXPECT_EQ(count("=dword:") + count("=\""), 15u + 2u) << text; // and the two set by hand
    EXPECT_NE(text.find("\"Format\"=\"%Y-%m-%d\""), std::string::npos);
    EXPECT_NE(text.find("\"FullDrag\"=dword:00000000"), std::string::npos);
    clock.DestroyWindow();
}

TEST_F(ClockSettingsTest, APictureThatCannotBeLoadedLeavesItsSettingsAlone) {
    struct Case {
        std::string path;
        bool loads;
    };
    // The path that loads comes last, so no picture from an earlier round is held while a failing
    // path is checked.
    const Case cases[] = {{"/nonexistent/picture.bmp", false},
                          {testing_support::bmpSuitePath("b/badrle.bmp"), false},
                          {testing_support::bmpSuitePath("g/rgb24.bmp"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        storeInt("PictImage", "UseBitmap", 1);
        storeInt("PictImage", "ShapePicture", 1);
        storeText("PictImage", "Path", c.path.c_str());
        clock.LoadSettings();
        EXPECT_EQ(clock.m_bmpPicture.GetSafeHandle() != nullptr, c.loads);
        if (c.loads) {
            BITMAP bm;
            clock.m_bmpPicture.GetBitmap(&bm);
            EXPECT_EQ(bm.bmWidth, 127);
            EXPECT_EQ(bm.bmBitsPixel, 24);
        }
        // The window is made in the first round and kept for the others, since the save needs one
        // to ask for its position.
        if (!clock.m_hWnd)
            createWindow(0, 0);
        clock.SaveSettings();
        // These hold for the failing paths too: the save must write back the switches and the path
        // as stored, even though there is no picture to show.
        EXPECT_TRUE(hive.has("\"UseBitmap\"=dword:00000001"));
        EXPECT_TRUE(hive.has("\"ShapePicture\"=dword:00000001"));
        EXPECT_TRUE(hive.has("\"Path\"=\"" + c.path + "\""));
    }
    clock.DestroyWindow();
}

TEST_F(ClockSettingsTest, ARenamedProgramKeepsItsOwnSettings) {
    storeInt("Font", "height", 99);
    // Must come before the new CWinApp, which takes its name from the path. The directory and
    // ".exe" drop out, leaving "MyClock" as the key.
    kernel::setProgramPath("/opt/clocks/MyClock.exe");
    CWinApp renamed;
    renamed.SetRegistryKey("Korvessa Lab");
    CClockWnd other;
    other.LoadSettings();
    // The 99 belongs to the key of the first program name, so this clock sees the default.
    EXPECT_EQ(other.m_nFontHeight, 70);
    ASSERT_TRUE(other.CRgnWnd::Create(CRect(5, 6, 10, 10), nullptr, TRUE));
    other.SaveSettings();
    EXPECT_TRUE(hive.has(
        "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\MyClock\\Pos]\n\"x\"=dword:00000005"));
    other.DestroyWindow();
}

TEST_F(ClockSettingsTest, ACorruptHiveIsKeptAsideAndTheClockStartsWithDefaults) {
    // The letters "zz" are not hexadecimal digits, so the value cannot be parsed.
    hive.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korvessa "
               "Lab\\Hlvry\\Font]\n\"height\"=dword:zz\n");
    clock.LoadSettings();
    EXPECT_EQ(clock.m_nFontHeight, 70);
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(hive.file().parent_path()))
        if (entry.path().filename().string().starts_with("registry.reg.corrupt-")) {
            // The copy set aside must still hold the unreadable bytes, so that nothing of the
            // user's file is lost.
            std::ifstream in(entry.path());
            keptAside = std::string(std::istreambuf_iterator<char>(in), {}).find("dword:zz") !=
                        std::string::npos;
        }
    EXPECT_TRUE(keptAside);
}

// Runs `body` in a child process and returns its exit status (or the signal that ended it).
template <class Body> int inChild(Body body) {
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        // Leaves without running destructors or exit handlers, so the child does not tear down the
        // fixture it shares with the parent. Failed expectations in the child do not reach the
        // parent either; a body reports trouble through its own _exit code.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // This is the raw status from waitpid, to be taken apart with WIFEXITED and WEXITSTATUS.
    return status;
}

TEST_F(ClockSettingsTest, KillingASaveLeavesEveryValueOldOrNew) {
    createWindow(0, 0);
    clock.LoadSettings();
    clock.SaveSettings();
    // The fixed seed repeats the same delays in each run, though where the kill lands in a save
    // still depends on scheduling.
    std::mt19937 random(12345);
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Forks directly instead of through inChild, because the parent needs the process id to
        // kill a child that never ends by itself.
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0;; ++i) {
                // Even rounds write the old pair and odd rounds the new one, so the file keeps
                // changing until the kill.
                clock.m_nFontHeight = i % 2 ? 111 : 70;
                clock.m_strFaceName = i % 2 ? "New Face" : "Times New Roman";
                clock.SaveSettings();
            }
        }
        // Between 0.2 and 20 milliseconds, to let the kill fall at many different points.
        usleep(std::uniform_int_distribution<int>(200, 20000)(random));
        kill(pid, SIGKILL);
        // The child must be gone before its file is read, or it could still be writing.
        waitpid(pid, nullptr, 0);
        kernel::HiveParseError error;
        const auto parsed = kernel::Hive::parse(hive.text(), &error);
        ASSERT_TRUE(parsed) << "attempt " << attempt << ": " << error.describe();
        // The child's saves happened in another process, so the registry is reset before the load
        // that checks them.
        kernel::Registry::instance().reset();
        clock.LoadSettings();
        // Height and face are checked separately. A file with height 70 and "New Face" passes:
        // each value must be whole, but the save as a group may be cut in two.
        ASSERT_TRUE(clock.m_nFontHeight == 70 || clock.m_nFontHeight == 111);
        ASSERT_TRUE(clock.m_strFaceName == "Times New Roman" || clock.m_strFaceName == "New Face");
    }
    clock.DestroyWindow();
}

TEST_F(ClockSettingsTest, TwoClocksSavingAtOnceLoseNeither) {
    for (int round = 0; round < 10; ++round) {
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = fork();
            if (children[i] == 0) {
                // Different program names give the two children different keys in the same file,
                // so each save must keep what the other one wrote.
                kernel::setProgramPath(i ? "/bin/ClockB" : "/bin/ClockA");
                CWinApp childApp;
                childApp.SetRegistryKey("Korvessa Lab");
                CClockWnd c;
                c.LoadSettings();
                c.CRgnWnd::Create(CRect(10 * i, 0, 10 * i + 5, 5), nullptr, TRUE);
                // The number is new in every round and for each child: round 0 gives 100 and 101,
                // round 9 gives 118 and 119. A value left from an earlier round can therefore not
                // satisfy the check.
                c.m_nFontHeight = 100 + round * 2 + i;
                c.SaveSettings();
                _exit(0);
            }
        }
        // Both saves have to be finished before the file is examined.
        for (pid_t child : children)
            waitpid(child, nullptr, 0);
        for (int i = 0; i < 2; ++i) {
            char line[128];
            std::snprintf(line, sizeof line, "\"height\"=dword:%08x", 100 + round * 2 + i);
            EXPECT_TRUE(hive.has(line)) << "round " << round << " clock " << i;
        }
    }
}

TEST_F(ClockSettingsTest, AReadOnlySettingsDirectoryLeavesTheClockRunning) {
    createWindow(0, 0);
    clock.LoadSettings();
    // Root ignores permissions: drop to an unprivileged user in a child to see the refusal.
    const int status = inChild([&] {
        // Done before the user changes, while the process still has the right to do it. Without
        // write permission no file can be created or replaced in the directory.
        std::filesystem::permissions(hive.directory(), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
        // When the tests do not run as root, the first condition is false and the user stays as it
        // is. Exit code 3 means that the change of user failed.
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(3);
        kernel::Registry::instance().reset();
        clock.m_nFontHeight = 123;
        clock.SaveSettings();
        clock.LoadSettings();
        // No height was ever stored, so a load gives 70. Getting 123 would mean that the refused
        // save was still remembered.
        _exit(clock.m_nFontHeight == 70 ? 0 : 4);
    });
    EXPECT_TRUE(WIFEXITED(status));
    // The code has a meaning only if the child exited by itself, which is why WIFEXITED is checked
    // first.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    clock.DestroyWindow();
}

TEST_F(ClockSettingsTest, SavingBesideEightyThousandKeysKeepsThemAll) {
    hive.write(testing_support::largeHiveText(80000));
    createWindow(30, 40);
    clock.LoadSettings();
    clock.m_nFontHeight = 123;
    clock.m_strFaceName = "Other Face";
    clock.SaveSettings();

    kernel::HiveParseError error;
    const auto parsed = kernel::Hive::parse(hive.text(), &error);
    ASSERT_TRUE(parsed) << error.describe();
    const kernel::HiveKey* bulk = parsed->find({"Software", "Other Vendor", "Bulk"});
    ASSERT_NE(bulk, nullptr);
    ASSERT_EQ(bulk->children().size(), 80000u);
    // The first key, one from the middle and the last stand for the rest; the count above covers
    // their number.
    for (const char* name : {"k0000000", "k0041234", "k0079999"}) {
        const kernel::HiveKey* key = bulk->child(name);
        ASSERT_NE(key, nullptr) << name;
        ASSERT_NE(key->value("s"), nullptr) << name;
        const std::vector<BYTE>& s = key->value("s")->data;
        // The stored data end in a zero, which is left off. The number is the name without its
        // "k", read as decimal despite the leading zeros: k0041234 holds "entry 41234".
        EXPECT_EQ(std::string(s.begin(), s.end() - 1),
                  "entry " + std::to_string(std::atoi(name + 1)));
    }
    clock.LoadSettings();
    EXPECT_EQ(clock.m_nFontHeight, 123);
    EXPECT_EQ(clock.m_strFaceName, "Other Face");
    EXPECT_EQ(clock.m_nPosX, 30);
    EXPECT_EQ(clock.m_nPosY, 40);
    clock.DestroyWindow();
}

TEST_F(ClockSettingsTest, ASaveThatWouldPassTheSizeLimitKeepsTheOldFile) {
    createWindow(0, 0);
    clock.LoadSettings();
    clock.SaveSettings();
    // Another program's data fill the file to a few bytes below the limit.
    auto full = kernel::Hive::parse(hive.text());
    ASSERT_TRUE(full);
    kernel::HiveKey& other = full->create({"Software", "Other Vendor"});
    // A first value with nothing but the terminating zero lets the next line measure everything
    // except the filling itself.
    other.setValue("fill", REG_SZ, {0});
    // Each 'f' adds one byte to the file. If the text measured 1000 bytes, 'f' would be repeated
    // MaxSize - 1008 times, and the file would end 8 bytes below the limit.
    const std::size_t fill = kernel::HiveFile::MaxSize - 8 - full->serialize().size();
    std::vector<BYTE> data(fill, 'f');
    data.push_back(0);
    other.setValue("fill", REG_SZ, std::move(data));
    hive.write(full->serialize());
    const std::string before = hive.text();
    ASSERT_EQ(before.size(), kernel::HiveFile::MaxSize - 8);

    clock.LoadSettings();
    // These 32 characters are more than the 8 bytes left, so the save has to be refused.
    clock.m_strPicturePath = "/home/someone/pictures/clock.bmp";
    testing::internal::CaptureStderr();
    clock.SaveSettings();
    const std::string said = testing::internal::GetCapturedStderr();
    // Compared inside EXPECT_TRUE so that a failure does not print two texts as large as the
    // limit.
    EXPECT_TRUE(hive.text() == before) << "the file was changed";
    // A save writes many values, yet a refusal may be reported with one line only.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("not saved"), std::string::npos) << said;

    // The value that was refused is not what the registry holds.
    clock.LoadSettings();
    EXPECT_EQ(clock.m_strPicturePath, "");
    clock.DestroyWindow();
}

TEST_F(ClockSettingsTest, AFifoAsTheSettingsFileGivesDefaultsAtOnceAndStays) {
    // Nothing has been saved yet, so the directory may not exist, and mkfifo does not create it.
    std::filesystem::create_directories(hive.file().parent_path());
    ASSERT_EQ(mkfifo(hive.file().c_str(), 0600), 0);
    kernel::Registry::instance().reset();
    // Opening a FIFO for reading normally blocks until a writer appears, so the attempt is made in
    // a child that can be ended without stopping the test run.
    const int status = inChild([&] {
        alarm(20); // a read that waits for a writer ends the child instead of the test run
        testing::internal::CaptureStderr();
        clock.LoadSettings();
        createWindow(300, 200);
        clock.m_nFontHeight = 123;
        clock.SaveSettings();
        clock.LoadSettings();
        const std::string said = testing::internal::GetCapturedStderr();
        // The window stood at 300 and the height was 123, so defaults here show that the save
        // stored neither. Exit code 4 stands for wrong values and 5 for wrong messages.
        if (clock.m_nFontHeight != 70 || clock.m_strFaceName != "Times New Roman" ||
            clock.m_nPosX != 100)
            _exit(4);
        // Two loads and a save may together complain only once.
        if (std::count(said.begin(), said.end(), '\n') != 1 ||
            said.find("not a regular file") == std::string::npos)
            _exit(5);
        _exit(0);
    });
    EXPECT_TRUE(WIFEXITED(status))
        << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    struct stat st;
    // Looks at the name itself without following a link. It must still be the FIFO, not a regular
    // file put in its place by the save.
    ASSERT_EQ(lstat(hive.file().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
