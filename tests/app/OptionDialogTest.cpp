// The options dialog of Hlvry on the headless display, opened as the user opens it (the main
// frame gets ID_CLOCK_OPTION) and worked through its real controls while its modal loop runs:
// what it shows, the interval's validation messages, what OK applies to the clock and saves,
// that Cancel changes nothing, and that a second command while it is open opens nothing.
//
// While the dialog is open the test's own code cannot run, so each test hands the dialog a
// script: steps run one by one from a timer that the dialog's loop dispatches; a step that
// returns false is tried again at the next tick (the dialog or a message box not there yet).
#include "app/ClockApp.h"
#include "app/MainFrm.h"
#include "app/resource.h"
#include "platform/comdlg/colour/internal/ColourDialogLayout.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/internal/UiFont.h"
#include "tests/app/ProgramStart.h"
#include "tests/support/ClockGlyph.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/TemporaryHive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Step = std::function<bool()>;

constexpr char kDialogCaption[] = "Version Info. & Clock Option";
constexpr char kNotANumber[] = "正の整数を入力してください。";
constexpr char kOutOfRange[] = "1 から 60 までの整数を入力してください。";
constexpr UINT kStepMs = 50;
constexpr int kGiveUpTicks = 400; // 20 simulated seconds without the script getting through

const std::string kKey = "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\";

// The font dialog's fields, as its layout numbers them.
constexpr int kFontFaceEdit = 1101;
constexpr int kFontStyleEdit = 1103;
constexpr int kFontSizeEdit = 1105;

// The steps of the running test, run from the timer of a window of their own.
struct Script {
    std::vector<Step> steps;
    std::size_t next = 0;
    int ticks = 0;
    bool gaveUp = false;
    std::size_t stuckAt = 0;
};
Script* g_script = nullptr;

HWND findDialog() {
    return FindWindowA(nullptr, kDialogCaption);
}
// The framework's message boxes carry the application's name as their caption.
HWND findMessageBox() {
    return FindWindowA(nullptr, "Hlvry");
}

std::string textOf(HWND window) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Every text shown inside `window`, one per child.
std::vector<std::string> childTexts(HWND window) {
    std::vector<std::string> texts;
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        texts.push_back(textOf(c));
    return texts;
}

LRESULT scriptProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER || !g_script)
        return DefWindowProcA(window, message, wParam, lParam);
    Script& s = *g_script;
    if (s.next < s.steps.size()) {
        if (s.steps[s.next]())
            ++s.next;
        if (++s.ticks > kGiveUpTicks && s.next < s.steps.size()) {
            // Close whatever is open so that the test ends instead of waiting for ever.
            s.gaveUp = true;
            s.stuckAt = s.next;
            s.next = s.steps.size();
            if (HWND box = findMessageBox())
                EndDialog(box, IDCANCEL);
            if (HWND dlg = findDialog())
                EndDialog(dlg, IDCANCEL);
        }
    }
    return 0;
}

// The date as the dialog's date line shows it, formatted by the run time as the program set it.
std::string todayAsTheDialogShowsIt() {
    char text[128] = "";
    const crt::time_t now = crt::time(nullptr);
    crt::strftime(text, sizeof text, "%#x %A", crt::localtime(&now));
    return text;
}

using app_testing::FreshRegionWindows;

// The screen, at `dpi`.
display::ScreenFacts screenAt(int dpi) {
    display::ScreenFacts facts;
    facts.dpi = dpi;
    return facts;
}

class OptionDialogTest : public ::testing::Test {
protected:
    explicit OptionDialogTest(int dpi = user::BaseDpi)
        : session(testing_support::utc(2026, 12, 20, 12, 34, 0), screenAt(dpi)) {
        FreshRegionWindows::reset();
        session.setPreTranslate([](MSG* m) { return theApp.PreTranslateMessage(m) != 0; });
        WNDCLASSA wc{};
        wc.lpfnWndProc = scriptProc;
        wc.lpszClassName = "OptionDialogScript";
        RegisterClassA(&wc);
        m_scriptWnd = CreateWindowExA(0, "OptionDialogScript", "", WS_POPUP, 0, 0, 1, 1, nullptr,
                                      nullptr, nullptr, nullptr);
        // Made once for the process and kept: the controls' font, before anything is counted.
        user::defaultControlFont();
        m_windows = user::Desktop::instance().windowCount() - 1; // all but the script's
        m_objects = gdi::liveObjectCount();
    }
    ~OptionDialogTest() override {
        DestroyWindow(m_scriptWnd);
        if (CWnd* main = theApp.m_pMainWnd; main && main->m_hWnd)
            main->DestroyWindow();
        theApp.m_pMainWnd = nullptr;
        session.pump();
        // The dialogs, their brushes and fonts, the clock and its objects are all gone.
        EXPECT_EQ(user::Desktop::instance().windowCount(), m_windows);
        EXPECT_EQ(gdi::liveObjectCount(), m_objects);
        crt::setlocale(LC_ALL, "C");
        crt::_putenv("TZ=");
        crt::_tzset();
    }

    BOOL start() { return app_testing::startProgram(session); }
    CMainFrame* frame() { return static_cast<CMainFrame*>(theApp.m_pMainWnd); }
    CClockWnd& clock() { return frame()->m_wndClock; }

    // A point on the first glyph of the clock, on the screen.
    POINT glyphPoint() { return testing_support::firstGlyphPoint(session, clock()); }

    // Opens the dialog (by default with the options command, as the clock's menu posts it)
    // and runs `steps` while it is open; true when every step got through and the dialog is
    // closed again.
    bool runOptions(std::vector<Step> steps, std::function<void()> open = {}) {
        // The last step waits for the dialog to close; a dialog that stays open gives up.
        steps.push_back([] { return false; });
        Script script{std::move(steps)};
        g_script = &script;
        SetTimer(m_scriptWnd, 1, kStepMs, nullptr);
        if (open)
            open();
        else
            PostMessageA(*frame(), WM_COMMAND, ID_CLOCK_OPTION, 0);
        session.pump();
        KillTimer(m_scriptWnd, 1);
        g_script = nullptr;
        EXPECT_FALSE(script.gaveUp) << "stuck at step " << script.stuckAt;
        const bool ran = script.next + 1 == script.steps.size();
        EXPECT_TRUE(ran || script.gaveUp) << "the dialog never ran the steps";
        EXPECT_EQ(findDialog(), nullptr) << "the dialog is closed";
        EXPECT_FALSE(frame()->m_bOptionOpen);
        return ran && !script.gaveUp;
    }

    // Steps.
    Step waitForDialog() {
        return [this] {
            m_dlg = findDialog();
            return m_dlg != nullptr && IsWindowVisible(m_dlg);
        };
    }
    Step check(std::function<void()> what) {
        return [what] {
            what();
            return true;
        };
    }
    Step setText(int id, std::string text) {
        return [this, id, text] { return SetDlgItemTextA(m_dlg, id, text.c_str()) != FALSE; };
    }
    // The dialog of that caption the options dialog opens (a common dialog), kept in `dialog`.
    Step waitForDialog(HWND& dialog, const char* caption) {
        return [&dialog, caption] {
            dialog = FindWindowA(nullptr, caption);
            return dialog && IsWindowVisible(dialog);
        };
    }
    // Types `text` over the whole text of the field `id` of `dialog`, once the field shows.
    Step typeInto(const HWND& dialog, int id, std::string text) {
        return [this, &dialog, id, text] {
            HWND edit = GetDlgItem(dialog, id);
            if (!edit || !IsWindowVisible(edit))
                return false;
            SetFocus(edit);
            SendMessageA(edit, EM_SETSEL, 0, -1);
            session.screen().typeText(text);
            return true;
        };
    }
    Step key(int vk) {
        return [this, vk] {
            session.screen().pressKey(vk);
            session.screen().releaseKey(vk);
            return true;
        };
    }
    // A click with the mouse in the middle of the control `id` of the dialog.
    Step click(int id) {
        return [this, id] {
            RECT r{};
            if (!GetWindowRect(GetDlgItem(m_dlg, id), &r))
                return false;
            const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            EXPECT_EQ(session.screen().surfaceAt(x, y), session.surfaceOf(m_dlg))
                << "control " << id << " is not covered";
            session.screen().movePointer(x, y);
            session.screen().click(1, x, y);
            return true;
        };
    }
    // The message box with `text` is up; Enter closes it and the dialog stays.
    Step expectMessage(std::string text) {
        return [this, text] {
            HWND box = findMessageBox();
            if (!box || !IsWindowVisible(box))
                return false;
            const std::vector<std::string> texts = childTexts(box);
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
            EXPECT_EQ(GetWindow(box, GW_OWNER), m_dlg) << "owned by the dialog";
            session.screen().pressKey(VK_RETURN);
            session.screen().releaseKey(VK_RETURN);
            return true;
        };
    }
    Step noMessageBox() {
        return [this] { return findMessageBox() == nullptr && IsWindow(m_dlg); };
    }

    std::string value(const std::string& section, const std::string& name) {
        const std::string text = hive.text();
        const std::size_t at = text.find(kKey + section + "]");
        if (at == std::string::npos)
            return {};
        const std::size_t end = text.find("\n\n", at);
        const std::string block = text.substr(at, end == std::string::npos ? end : end - at);
        const std::size_t v = block.find("\"" + name + "\"=");
        if (v == std::string::npos)
            return {};
        const std::size_t from = v + name.size() + 3;
        return block.substr(from, block.find('\n', from) - from);
    }

    testing_support::TemporaryHive hive;
    testing_support::HeadlessSession session;
    HWND m_scriptWnd = nullptr;
    HWND m_dlg = nullptr;
    std::size_t m_windows = 0;
    std::size_t m_objects = 0;
};

TEST_F(OptionDialogTest, TheDialogShowsTheClocksSettingsAndTodayInTheFixedForm) {
    hive.write("REGEDIT4\n\n" + kKey + "Date]\n\"Format\"=\"%H\"\n\n" + kKey +
               "Sec]\n\"interval\"=dword:0000005a\n");
    ASSERT_TRUE(start());
    const HWND clockWnd = clock().m_hWnd;
    std::size_t windows = 0;
    // The user double-clicks the clock.
    const auto doubleClick = [&] {
        const POINT at = glyphPoint();
        ASSERT_EQ(session.screen().surfaceAt(at.x, at.y), session.surfaceOf(clock()));
        session.screen().movePointer(at.x, at.y);
        session.screen().click(1, at.x, at.y);
        session.screen().click(1, at.x, at.y);
    };
    EXPECT_TRUE(runOptions(
        {
            waitForDialog(),
            check([&] {
                EXPECT_EQ(textOf(GetDlgItem(m_dlg, IDC_TODAY)), todayAsTheDialogShowsIt());
                EXPECT_EQ(textOf(GetDlgItem(m_dlg, IDC_INTERVAL)), "90") << "shown unchanged";
                EXPECT_EQ(textOf(GetDlgItem(m_dlg, IDC_FACENAME)), "Times New Roman");
                EXPECT_EQ(textOf(GetDlgItem(m_dlg, IDC_POINT)), "52") << "70 pixels at 96 DPI";
                EXPECT_EQ(IsDlgButtonChecked(m_dlg, IDC_SCROLL), BST_CHECKED) << "stored 0: Scroll";
                EXPECT_EQ(IsDlgButtonChecked(m_dlg, IDC_USE_BITMAP), BST_UNCHECKED);
                EXPECT_EQ(GetWindow(m_dlg, GW_OWNER), clockWnd) << "the popup active last";
                EXPECT_FALSE(IsWindowEnabled(clockWnd));
                EXPECT_FALSE(IsWindowEnabled(*frame()));
            }),
            // A second command while the dialog is open opens nothing.
            [&] {
                windows = user::Desktop::instance().windowCount();
                return PostMessageA(*frame(), WM_COMMAND, ID_CLOCK_OPTION, 0) != FALSE;
            },
            check([&] { EXPECT_EQ(user::Desktop::instance().windowCount(), windows); }),
            key(VK_ESCAPE),
        },
        doubleClick));
    EXPECT_TRUE(IsWindowEnabled(clockWnd));
    EXPECT_TRUE(IsWindowEnabled(*frame()));
}

TEST_F(OptionDialogTest, AnIntervalThatIsNoNumberFromOneToSixtyIsRefusedAndTheDialogStays) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0", kOutOfRange},   {"61", kOutOfRange}, {"-3", kNotANumber},
        {"abc", kNotANumber}, {"", kNotANumber},   {"4294967296", kOutOfRange},
    };
    ASSERT_TRUE(start());
    const std::string before = hive.text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(runOptions({
            waitForDialog(),
            setText(IDC_INTERVAL, c.text),
            click(IDOK),
            expectMessage(c.message),
            noMessageBox(),
            check([&] {
                const HWND edit = GetDlgItem(m_dlg, IDC_INTERVAL);
                EXPECT_EQ(GetFocus(), edit) << "back in the interval";
                DWORD start = 1, end = 0;
                SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                             reinterpret_cast<LPARAM>(&end));
                EXPECT_EQ(start, 0u);
                EXPECT_EQ(end, std::string(c.text).size()) << "its text selected";
            }),
            key(VK_ESCAPE),
        }));
    }
    EXPECT_EQ(hive.text(), before) << "nothing saved";
}

TEST_F(OptionDialogTest, OkWithNothingChangedStillRemakesResizesRendersAndSavesAll) {
    ASSERT_TRUE(start());
    const HFONT fontBefore = static_cast<HFONT>(clock().m_font.GetSafeHandle());
    const HBITMAP bitmapBefore = static_cast<HBITMAP>(clock().m_bmpText.GetSafeHandle());
    EXPECT_TRUE(runOptions({waitForDialog(), click(IDOK)}));
    EXPECT_NE(clock().m_font.GetSafeHandle(), fontBefore) << "a new font";
    EXPECT_NE(clock().m_bmpText.GetSafeHandle(), bitmapBefore) << "resized: a new text bitmap";
    // The posted tick rendered the same text into the new bitmap: white around black glyphs.
    EXPECT_FALSE(clock().m_bForceRender);
    BITMAP bm{};
    ASSERT_TRUE(clock().m_bmpText.GetBitmap(&bm));
    const auto* topRow = static_cast<const BYTE*>(bm.bmBits) + (bm.bmHeight - 1) * bm.bmWidthBytes;
    EXPECT_EQ((std::vector<int>{topRow[0], topRow[1], topRow[2]}),
              (std::vector<int>{255, 255, 255}));
    for (const auto& [section, name, stored] :
         std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Font", "color", "dword:00ff0000"},
             {"Font", "height", "dword:00000046"},
             {"Date", "Show", "dword:00000000"},
             {"Font", "facename", "\"Times New Roman\""},
             {"Font", "bold", "dword:00000001"},
             {"Sec", "color", "dword:00ffff00"},
             {"Sec", "interval", "dword:00000002"},
             {"PictImage", "ShapePicture", "dword:00000000"},
             {"PictImage", "UseBitmap", "dword:00000000"},
             {"PictImage", "Path", "\"\""},
         })
        EXPECT_EQ(value(section, name), stored) << section << " " << name;
    EXPECT_EQ(value("Date", "Format"), "") << "never written";
}

TEST_F(OptionDialogTest, CancelAfterChangesLeavesTheClockAndWritesNothing) {
    ASSERT_TRUE(start());
    const std::string before = hive.text();
    const HFONT fontBefore = static_cast<HFONT>(clock().m_font.GetSafeHandle());
    EXPECT_TRUE(runOptions({
        waitForDialog(),
        setText(IDC_INTERVAL, "30"),
        click(IDC_SHOW_DATE),
        click(IDC_USE_BITMAP),
        setText(IDC_PICTURE_PATH, "/tmp/none.bmp"),
        [&] { return IsDlgButtonChecked(m_dlg, IDC_SHOW_DATE) == BST_CHECKED; },
        click(IDCANCEL),
    }));
    EXPECT_EQ(hive.text(), before);
    EXPECT_EQ(clock().m_font.GetSafeHandle(), fontBefore);
    EXPECT_EQ(clock().m_nInterval, 2);
    EXPECT_FALSE(clock().m_bShowDate);
    EXPECT_FALSE(clock().m_bUseBitmap);
    EXPECT_EQ(clock().m_strPicturePath, "");
}

// The window manager closes the clock (Alt+F4 on it) while the dialog is open, or while a
// dialog opened from it is: each ends as Cancel, then the program ends as "Close" ends it,
// saving the clock's real position.
struct OpenWhenClosed {
    const char* name;
    bool fontDialogOver; // the font dialog is open over the options dialog
};
const OpenWhenClosed kOpenWhenClosed[] = {{"OptionsDialog", false}, {"FontDialogOverIt", true}};

class OptionDialogCloseTest : public OptionDialogTest,
                              public ::testing::WithParamInterface<OpenWhenClosed> {};

INSTANTIATE_TEST_SUITE_P(Open, OptionDialogCloseTest, ::testing::ValuesIn(kOpenWhenClosed),
                         [](const ::testing::TestParamInfo<OpenWhenClosed>& o) {
                             return o.param.name;
                         });

TEST_P(OptionDialogCloseTest, AClockClosedWhileTheDialogIsOpenCancelsItAndEndsTheProgram) {
    ASSERT_TRUE(start());
    clock().SetWindowPos(nullptr, 345, 222, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const display::SurfaceId clockSurface = session.surfaceOf(clock());
    HWND fontDialog = nullptr;
    std::vector<Step> steps{waitForDialog()};
    if (GetParam().fontDialogOver) {
        steps.push_back(click(IDC_FONT_REF));
        steps.push_back(waitForDialog(fontDialog, "Font"));
        // Typed but never confirmed: the cancelled dialog takes none of it.
        steps.push_back(typeInto(fontDialog, kFontSizeEdit, "72"));
    }
    steps.push_back([&] {
        session.screen().requestClose(clockSurface);
        return true;
    });
    steps.push_back([] { return false; }); // the program ends meanwhile
    Script script{std::move(steps)};
    g_script = &script;
    SetTimer(m_scriptWnd, 1, kStepMs, nullptr);
    PostMessageA(*frame(), WM_COMMAND, ID_CLOCK_OPTION, 0);
    EXPECT_FALSE(session.pump()) << "the program goes on";
    KillTimer(m_scriptWnd, 1);
    g_script = nullptr;
    EXPECT_FALSE(script.gaveUp) << "stuck at step " << script.stuckAt;
    EXPECT_EQ(script.next + 1, script.steps.size());
    EXPECT_EQ(session.exitCode(), std::optional<int>(0));
    EXPECT_EQ(theApp.m_pMainWnd, nullptr) << "the frame is gone";
    EXPECT_EQ(findDialog(), nullptr);
    EXPECT_FALSE(IsWindow(fontDialog));
    EXPECT_TRUE(hive.has(kKey + "Pos]\n\"x\"=dword:00000159\n\"y\"=dword:000000de\n"))
        << hive.text();
    EXPECT_EQ(value("Font", "height"), "dword:00000046") << "nothing of the dialogs taken";
}

TEST_F(OptionDialogTest, PictureControlsFollowUseBitmapAndThePathIsSavedEvenWhenOff) {
    ASSERT_TRUE(start());
    auto pictureControlsEnabled = [&](BOOL enabled) {
        return check([&, enabled] {
            for (const int id : {IDC_PICTURE_PATH, IDC_PICTURE_REF, IDC_SHAPE, IDC_SCROLL})
                EXPECT_EQ(IsWindowEnabled(GetDlgItem(m_dlg, id)), enabled) << id;
            for (const int id : {IDC_INTERVAL, IDC_SHOW_DATE, IDC_USE_BITMAP})
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_dlg, id))) << id;
        });
    };
    EXPECT_TRUE(runOptions({
        waitForDialog(),
        pictureControlsEnabled(FALSE),
        click(IDC_USE_BITMAP),
        pictureControlsEnabled(TRUE),
        click(IDC_USE_BITMAP),
        pictureControlsEnabled(FALSE),
        setText(IDC_PICTURE_PATH, "/tmp/picture.bmp"),
        click(IDOK),
    }));
    EXPECT_EQ(value("PictImage", "Path"), "\"/tmp/picture.bmp\"");
    EXPECT_EQ(value("PictImage", "UseBitmap"), "dword:00000000");
    EXPECT_EQ(clock().m_strPicturePath, "/tmp/picture.bmp");
}

// A stored picture mode, what the dialog shows for it, a radio clicked, and what OK saves.
struct PictureModeCase {
    const char* name;
    const char* stored; // "PictImage" "ShapePicture"
    int shown;          // the radio checked when the dialog opens
    int clicked;        // 0: none
    const char* saved;
};
const PictureModeCase kPictureModeCases[] = {
    {"ShapeStaysShape", "00000001", IDC_SHAPE, 0, "dword:00000001"},
    {"ScrollStaysScroll", "00000000", IDC_SCROLL, 0, "dword:00000000"},
    {"SevenShowsAsScroll", "00000007", IDC_SCROLL, 0, "dword:00000000"},
    {"ShapeClicked", "00000000", IDC_SCROLL, IDC_SHAPE, "dword:00000001"},
    {"ScrollClicked", "00000001", IDC_SHAPE, IDC_SCROLL, "dword:00000000"},
};

class OptionDialogPictureModeTest : public OptionDialogTest,
                                    public ::testing::WithParamInterface<PictureModeCase> {};

INSTANTIATE_TEST_SUITE_P(Modes, OptionDialogPictureModeTest, ::testing::ValuesIn(kPictureModeCases),
                         [](const ::testing::TestParamInfo<PictureModeCase>& c) {
                             return c.param.name;
                         });

TEST_P(OptionDialogPictureModeTest, TheRadiosShowAndSaveThePictureMode) {
    const PictureModeCase& c = GetParam();
    hive.write("REGEDIT4\n\n" + kKey + "PictImage]\n\"UseBitmap\"=dword:00000001\n" +
               "\"ShapePicture\"=dword:" + c.stored + "\n\"Path\"=\"/tmp/none.bmp\"\n");
    ASSERT_TRUE(start());
    std::vector<Step> steps{waitForDialog(), check([&] {
                                EXPECT_EQ(IsDlgButtonChecked(m_dlg, c.shown), BST_CHECKED);
                                const int other = c.shown == IDC_SHAPE ? IDC_SCROLL : IDC_SHAPE;
                                EXPECT_EQ(IsDlgButtonChecked(m_dlg, other), BST_UNCHECKED);
                            })};
    if (c.clicked)
        steps.push_back(click(c.clicked));
    steps.push_back(click(IDOK));
    EXPECT_TRUE(runOptions(steps));
    EXPECT_EQ(value("PictImage", "ShapePicture"), c.saved);
    EXPECT_EQ(value("PictImage", "UseBitmap"), "dword:00000001");
}

// At 800 DPI the font dialog's largest size, 500 points, is 5555 pixels high: with a date of the
// widest glyphs the text bitmap, though it stops at the largest width, needs more memory than a
// bitmap may have. At 70 pixels it fits. The big clock stands below the dialog.
class OptionDialogAt800Dpi : public OptionDialogTest {
protected:
    OptionDialogAt800Dpi() : OptionDialogTest(800) {}
};

TEST_F(OptionDialogAt800Dpi, AClockThatNoLongerFitsFallsBackToSeventyPixelsAndSavesThem) {
    hive.write("REGEDIT4\n\n" + kKey + "Pos]\n\"y\"=dword:000003e8\n\n" + kKey +
               "Date]\n\"Show\"=dword:00000001\n\"Format\"=\"" + std::string(127, 'W') + "\"\n");
    ASSERT_TRUE(start());
    HWND fontDialog = nullptr;
    EXPECT_TRUE(runOptions({
        waitForDialog(),
        click(IDC_FONT_REF),
        waitForDialog(fontDialog, "Font"),
        typeInto(fontDialog, kFontFaceEdit, "Liberation Serif"),
        typeInto(fontDialog, kFontStyleEdit, "Bold"),
        typeInto(fontDialog, kFontSizeEdit, "500"),
        key(VK_RETURN),
        [&] { return !IsWindow(fontDialog); },
        click(IDOK),
    }));
    EXPECT_EQ(clock().m_nFontHeight, 70);
    EXPECT_NE(clock().m_bmpText.GetSafeHandle(), nullptr) << "the second try made the bitmap";
    EXPECT_EQ(value("Font", "height"), "dword:00000046");
    LOGFONTA lf{};
    ASSERT_TRUE(clock().m_font.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, 70);
}

TEST_F(OptionDialogTest, ACorrectedIntervalIsAppliedToTheTimerAndSaved) {
    hive.write("REGEDIT4\n\n" + kKey + "Sec]\n\"interval\"=dword:0000005a\n");
    ASSERT_TRUE(start());
    EXPECT_TRUE(runOptions({
        waitForDialog(),
        click(IDOK),
        expectMessage(kOutOfRange),
        noMessageBox(),
        setText(IDC_INTERVAL, " +5 "),
        click(IDOK),
    }));
    EXPECT_EQ(clock().m_nInterval, 5);
    EXPECT_EQ(value("Sec", "interval"), "dword:00000005");
    // The timer runs at the new interval: one tick every five seconds.
    session.pump();
    const int ticks = clock().m_nTicks;
    session.advance(10s);
    EXPECT_EQ(clock().m_nTicks - ticks, 2);
}

// The dialog as the user sees it, at 96 and at 192 DPI, written as a snapshot; the size in
// points follows the screen's DPI.
class OptionDialogDpiTest : public OptionDialogTest, public ::testing::WithParamInterface<int> {
protected:
    OptionDialogDpiTest() : OptionDialogTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Dpi, OptionDialogDpiTest, ::testing::Values(96, 192));

TEST_P(OptionDialogDpiTest, TheDialogAtTheScreensDpi) {
    hive.write("REGEDIT4\n\n" + kKey + "PictImage]\n\"UseBitmap\"=dword:00000001\n" +
               "\"Path\"=\"/tmp/none.bmp\"\n");
    ASSERT_TRUE(start());
    const std::string png =
        std::string(HLVRY_BINARY_DIR) + "/option-dialog-" + std::to_string(GetParam()) + ".png";
    EXPECT_TRUE(runOptions({
        waitForDialog(),
        check([&] {
            // 70 pixels: 52 points at 96 DPI, 26 at 192.
            EXPECT_EQ(textOf(GetDlgItem(m_dlg, IDC_POINT)), std::to_string(70 * 72 / GetParam()));
            EXPECT_TRUE(session.screen().writePng(png));
            // The swatches in the dialog's brushes: the cyan seconds band, the blue text.
            for (const auto& [id, rgb] :
                 {std::pair{IDC_SECCOLOR, 0x00FFFFu}, std::pair{IDC_TEXTCOLOR, 0x0000FFu}}) {
                RECT r{};
                GetWindowRect(GetDlgItem(m_dlg, id), &r);
                EXPECT_EQ(session.screen().pixelAt((r.left + r.right) / 2, (r.top + r.bottom) / 2),
                          rgb)
                    << id;
            }
        }),
        key(VK_ESCAPE),
    }));
}

// A font chosen in the font dialog (its face, style and size fields, typed as a user types),
// what the options dialog shows for it and what OK saves, at 96 DPI: sizes below 15 points and
// above 500 are clamped, the height is tenths x DPI / 720, and only a weight of exactly 700
// makes the clock's font bold.
struct FontChoice {
    const char* name;
    const char* face;
    const char* style;
    const char* size;   // points, typed
    const char* point;  // IDC_POINT afterwards
    const char* height; // "Font" "height" saved
    const char* bold;   // "Font" "bold" saved
};
const FontChoice kFontChoices[] = {
    {"TwelvePointsBecomeFifteen", "Liberation Serif", "Bold", "12", "15", "dword:00000014",
     "dword:00000001"},
    {"ThirtySixPoints", "Liberation Serif", "Bold", "36", "36", "dword:00000030", "dword:00000001"},
    {"FiveHundredPoints", "Liberation Serif", "Regular", "500", "500", "dword:0000029a",
     "dword:00000000"},
    {"SixHundredPointsBecomeFiveHundred", "Liberation Serif", "Regular", "600", "500",
     "dword:0000029a", "dword:00000000"},
    {"DemiBoldIsNoBold", "URW Gothic", "Demi", "36", "36", "dword:00000030", "dword:00000000"},
};

class OptionDialogFontTest : public OptionDialogTest,
                             public ::testing::WithParamInterface<FontChoice> {};

INSTANTIATE_TEST_SUITE_P(Fonts, OptionDialogFontTest, ::testing::ValuesIn(kFontChoices),
                         [](const ::testing::TestParamInfo<FontChoice>& c) {
                             return c.param.name;
                         });

TEST_P(OptionDialogFontTest, TheFontDialogsChoiceIsClampedConvertedAndSaved) {
    const FontChoice& c = GetParam();
    ASSERT_TRUE(start());
    HWND fontDialog = nullptr;
    EXPECT_TRUE(runOptions({
        waitForDialog(),
        click(IDC_FONT_REF),
        waitForDialog(fontDialog, "Font"),
        check([&] {
            EXPECT_EQ(GetWindow(fontDialog, GW_OWNER), m_dlg) << "owned by the options dialog";
        }),
        typeInto(fontDialog, kFontFaceEdit, c.face),
        typeInto(fontDialog, kFontStyleEdit, c.style),
        typeInto(fontDialog, kFontSizeEdit, c.size),
        key(VK_RETURN),
        [&] { return !IsWindow(fontDialog); },
        check([&] {
            EXPECT_EQ(textOf(GetDlgItem(m_dlg, IDC_POINT)), c.point);
            EXPECT_EQ(textOf(GetDlgItem(m_dlg, IDC_FACENAME)), c.face);
        }),
        click(IDOK),
    }));
    EXPECT_EQ(value("Font", "height"), c.height);
    EXPECT_EQ(value("Font", "bold"), c.bold);
    std::string quotedFace(1, '"');
    quotedFace += c.face;
    quotedFace += '"';
    EXPECT_EQ(value("Font", "facename"), quotedFace);
}

// The font dialog confirmed with nothing changed, twice in each of two runs of the options
// dialog, leaves the clock's font as it was: its height exactly, its face under the name it was
// stored with though another family draws it. Both dialogs show that height in the same points.
TEST_P(OptionDialogDpiTest, TheFontDialogConfirmedUnchangedKeepsTheHeightAndTheFace) {
    ASSERT_TRUE(start());
    HWND fontDialog = nullptr;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(testing::Message() << "options dialog run " << run + 1);
        std::vector<Step> steps{waitForDialog()};
        for (int confirm = 0; confirm < 2; ++confirm) {
            steps.push_back(click(IDC_FONT_REF));
            steps.push_back(waitForDialog(fontDialog, "Font"));
            steps.push_back(check([&] {
                const std::string size = textOf(GetDlgItem(fontDialog, kFontSizeEdit));
                EXPECT_EQ(size.substr(0, size.find('.')), textOf(GetDlgItem(m_dlg, IDC_POINT)))
                    << "the same whole points";
                EXPECT_EQ(textOf(GetDlgItem(fontDialog, kFontFaceEdit)), "Liberation Serif")
                    << "the family that draws the face";
            }));
            steps.push_back(key(VK_RETURN));
            steps.push_back([&] { return !IsWindow(fontDialog); });
            steps.push_back(check([&] {
                EXPECT_EQ(textOf(GetDlgItem(m_dlg, IDC_POINT)),
                          std::to_string(70 * 72 / GetParam()));
                EXPECT_EQ(textOf(GetDlgItem(m_dlg, IDC_FACENAME)), "Times New Roman");
            }));
        }
        steps.push_back(click(IDOK));
        EXPECT_TRUE(runOptions(steps));
        EXPECT_EQ(clock().m_nFontHeight, 70);
        EXPECT_EQ(clock().m_strFaceName, "Times New Roman");
        EXPECT_EQ(value("Font", "height"), "dword:00000046");
        EXPECT_EQ(value("Font", "facename"), "\"Times New Roman\"");
    }
}

TEST_F(OptionDialogTest, TheColourDialogsChoiceBecomesTheSecondsColourOnOkOnly) {
    ASSERT_TRUE(start());
    HWND colourDialog = nullptr;
    const auto swatch = [&] {
        RECT r{};
        GetWindowRect(GetDlgItem(m_dlg, IDC_SECCOLOR), &r);
        return session.screen().pixelAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    EXPECT_TRUE(runOptions({
        waitForDialog(),
        click(IDC_SECCOLOR_REF),
        waitForDialog(colourDialog, comdlg::colourdlg::Caption),
        check([&] {
            EXPECT_EQ(GetWindow(colourDialog, GW_OWNER), m_dlg) << "owned by the options dialog";
        }),
        [&] {
            // "Define Custom Colours >>" opens the editor with its fields.
            PostMessageA(GetDlgItem(colourDialog, comdlg::colourdlg::DefineButton), BM_CLICK, 0, 0);
            return true;
        },
        typeInto(colourDialog, comdlg::colourdlg::RedEdit, "255"),
        typeInto(colourDialog, comdlg::colourdlg::GreenEdit, "0"),
        typeInto(colourDialog, comdlg::colourdlg::BlueEdit, "0"),
        key(VK_RETURN),
        [&] { return !IsWindow(colourDialog); },
        [&] { return swatch() == 0xFF0000u; }, // red, once the swatch is painted again
        check([&] { EXPECT_EQ(clock().m_crSec, 0xFFFF00u) << "the clock waits for OK"; }),
        click(IDOK),
    }));
    EXPECT_EQ(clock().m_crSec, RGB(255, 0, 0));
    EXPECT_EQ(value("Sec", "color"), "dword:000000ff");
}

TEST_F(OptionDialogTest, TheSpinButtonsStepTheIntervalWithinOneToSixty) {
    ASSERT_TRUE(start());
    struct Case {
        const char* text;
        int vk;
        const char* after;
    };
    const Case cases[] = {
        {"59", VK_UP, "60"}, {"60", VK_UP, "60"}, {"2", VK_DOWN, "1"}, {"1", VK_DOWN, "1"}};
    std::vector<Step> steps{waitForDialog(),
                            [&] { return SetFocus(GetDlgItem(m_dlg, IDC_INTERVAL)) != nullptr; }};
    for (const Case& c : cases) {
        steps.push_back(setText(IDC_INTERVAL, c.text));
        steps.push_back(key(c.vk));
        steps.push_back(check([&] {
            EXPECT_EQ(textOf(GetDlgItem(m_dlg, IDC_INTERVAL)), c.after) << c.text << " " << c.vk;
        }));
    }
    steps.push_back(key(VK_ESCAPE));
    EXPECT_TRUE(runOptions(steps));
}

} // namespace
