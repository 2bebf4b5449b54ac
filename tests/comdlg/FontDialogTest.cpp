// ChooseFontA on the headless display, driven as a user would: choosing a face, a style and a
// size, effects and colour, the sizes it starts from and gives back at two DPIs, a typed face
// that does not exist, Cancel; and snapshots of the dialog.
#include "platform/WinApi.h"
#include "platform/comdlg/CommonDialogs.h"
#include "platform/comdlg/controls/internal/ListControl.h"
#include "platform/gdi/internal/ObjectTable.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/internal/Desktop.h"
#include "tests/comdlg/DialogDriver.h"
#include "tests/comdlg/TestScreen.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using comdlg_testing::DialogDriver;
using comdlg_testing::screenAt;
using testing_support::HeadlessSession;

namespace {

// The control ids of the dialog's fields, as its layout numbers them.
constexpr int FaceEdit = 1101;
constexpr int FamilyList = 1102;
constexpr int StyleEdit = 1103;
constexpr int SizeEdit = 1105;
constexpr int SizeList = 1106;
constexpr int Underline = 1109;
constexpr int ColourList = 1111;

// CF_INITTOLOGFONTSTRUCT makes the dialog start from the caller's LOGFONTA, CF_EFFECTS brings in
// the underline and colour fields, and CF_FORCEFONTEXIST is what has an unknown face refused. The
// tests below depend on all three.
constexpr DWORD ProgramFlags =
    CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_FORCEFONTEXIST;

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face name
// stays terminated even when it is cut short.
LOGFONTA logFont(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The request keeps only a pointer to the LOGFONTA, and the dialog writes its result through it,
// so that structure must outlive the ChooseFontA call.
CHOOSEFONTA request(HWND owner, LOGFONTA* lf, COLORREF colour = RGB(0, 0, 255)) {
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = owner;
    cf.lpLogFont = lf;
    cf.Flags = ProgramFlags;
    cf.rgbColors = colour;
    return cf;
}

// The control is looked up in whichever dialog is active at the moment of the call. Use it inside
// a driver step, while the font dialog is in front; before ChooseFontA runs, or with a message box
// up, it would search the wrong window.
HWND item(int id) {
    return GetDlgItem(DialogDriver::active(), id);
}

std::string snapshotPath(const std::string& name) {
    const std::string folder = std::string(HLVRY_BINARY_DIR) + "/snapshots";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

} // namespace

TEST(FontDialog, ChoosingFaceBoldStyleAndSizeComesBackInTheLogFont) {
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    LOGFONTA lf = logFont("Liberation Sans", -16);
    CHOOSEFONTA cf = request(driver.owner(), &lf);

    // ChooseFontA does not return until the dialog closes, so the whole conversation is queued
    // beforehand. The steps capture locals by reference, which works because they run while this
    // function is still waiting in that call.
    driver.then([&] { driver.click(item(FamilyList)); });
    // The text goes to whatever has the focus, so the click on the family list in the step before
    // has to come first.
    driver.then([&] { driver.type("Liberation Serif"); }); // type-ahead in the family list
    driver.then([&] { driver.typeInto(item(StyleEdit), "Bold"); });
    driver.then([&] { driver.typeInto(item(SizeEdit), "36"); });
    driver.then([&] { driver.click(item(Underline)); });
    driver.then([&] { driver.click(item(ColourList)); });
    driver.then([&] { // the colour list is open: three up from Blue is Red
        session.screen().writePng(snapshotPath("FontDialog-colours-96.png"));
        driver.key(VK_UP);
        driver.key(VK_UP);
        driver.key(VK_UP);
        // This Return is taken by the open colour list and only closes it; the dialog's OK needs
        // the Return of the next step.
        driver.key(VK_RETURN);
    });
    driver.then([&] {
        session.screen().writePng(snapshotPath("FontDialog-96.png"));
        driver.key(VK_RETURN);
    });
    driver.start();

    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_TRUE(driver.finished());
    EXPECT_STREQ(lf.lfFaceName, "Liberation Serif");
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 0);
    // 36 points are 360 tenths, and 360 * 96 / 720 is 48 pixels, negative because the dialog gives
    // back em heights.
    EXPECT_EQ(lf.lfHeight, -48);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(cf.iPointSize, 360);
    EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
    // The bold bit follows the chosen style. No italic bit may be set, since the comparison is
    // with the exact value.
    EXPECT_EQ(cf.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE);
}

// What the dialog starts from and gives back untouched on OK, at 96 and 192 DPI: a negative
// height is the em, a positive one the cell, and the size shows the height the caller gave in
// points either way.
TEST(FontDialog, StartsFromTheLogFontAndGivesItBackAtTwoDpis) {
    struct Case {
        int dpi;
        const char* face;
        LONG height;
        LONG weight;
        BYTE italic;
        INT tenths;
        const char* shown; // the size field
        LONG heightBack;
    } const cases[] = {
        {96, "Liberation Sans", -16, FW_NORMAL, 0, 120, "12", -16},
        {96, "Liberation Sans", -48, FW_BOLD, 1, 360, "36", -48},
        {96, "DejaVu Sans", -11, FW_NORMAL, 0, 83, "8.3", -11},
        {192, "Liberation Sans", -32, FW_NORMAL, 0, 120, "12", -32},
        {192, "Liberation Serif", -96, FW_BOLD, 0, 360, "36", -96},
        {96, "URW Bookman", -16, FW_SEMIBOLD, 0, 120, "12", -16},    // the Demi face: 600 stays 600
        {96, "Liberation Serif", 70, FW_BOLD, 0, 525, "52.5", 70},   // a cell of 70 pixels
        {192, "Liberation Sans", 71, FW_NORMAL, 0, 267, "26.7", 71}, // 266 would give 70
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.height << " at " << c.dpi);
        HeadlessSession session({}, screenAt(c.dpi));
        DialogDriver driver(session);
        LOGFONTA lf = logFont(c.face, c.height, c.weight, c.italic);
        CHOOSEFONTA cf = request(driver.owner(), &lf);
        std::string shown;
        driver.then([&] {
            if (c.dpi == 192)
                session.screen().writePng(snapshotPath("FontDialog-192.png"));
            char size[16] = "";
            GetWindowTextA(item(SizeEdit), size, sizeof size);
            shown = size;
            driver.key(VK_RETURN);
        });
        driver.start();
        ASSERT_TRUE(ChooseFontA(&cf));
        EXPECT_EQ(cf.iPointSize, c.tenths);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(cf.iPointSize * c.dpi / 720, std::abs(c.height)) << "the caller's pixels back";
        EXPECT_EQ(lf.lfHeight, c.heightBack);
        EXPECT_STREQ(lf.lfFaceName, c.face);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, c.italic);
    }
}

// A caller that gives a cell height gets cell heights back: a size typed is the cell in points.
TEST(FontDialog, AfterAPositiveHeightATypedSizeIsTheCell) {
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    LOGFONTA lf = logFont("Liberation Sans", 70);
    CHOOSEFONTA cf = request(driver.owner(), &lf);
    driver.then([&] { driver.typeInto(item(SizeEdit), "36"); });
    driver.then([&] { driver.key(VK_RETURN); });
    driver.start();
    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_EQ(cf.iPointSize, 360);
    EXPECT_EQ(lf.lfHeight, 48);
}

// The clock's own default face is drawn with a metric-compatible one where it is not installed:
// the dialog starts at the face that is drawn, so that OK is not refused, and unless the user
// chooses a face it comes back under the name it was given.
TEST(FontDialog, AFaceDrawnWithAnotherStartsAtThatOneAndKeepsItsName) {
    struct Case {
        const char* typed; // into the face field; null: left as it was
        const char* back;
    } const cases[] = {
        {nullptr, "Times New Roman"},
        {"Liberation Sans", "Liberation Sans"},
        {"Liberation Serif", "Liberation Serif"}, // chosen, though it is where it started
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "left as it was");
        HeadlessSession session({}, screenAt(96));
        DialogDriver driver(session);
        LOGFONTA lf = logFont("Times New Roman", -27);
        CHOOSEFONTA cf = request(driver.owner(), &lf);
        std::string started;
        driver.then([&] {
            char face[LF_FACESIZE] = "";
            GetWindowTextA(item(FaceEdit), face, sizeof face);
            started = face;
            if (c.typed)
                driver.typeInto(item(FaceEdit), c.typed);
        });
        driver.then([&] { driver.key(VK_RETURN); });
        driver.start();
        ASSERT_TRUE(ChooseFontA(&cf));
        EXPECT_EQ(started, "Liberation Serif");
        EXPECT_STREQ(lf.lfFaceName, c.back);
        EXPECT_EQ(cf.iPointSize, 203);
        EXPECT_EQ(lf.lfHeight, -27);
    }
}

TEST(FontDialog, AMadeUpFaceIsRefusedAndCancelChangesNothing) {
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    LOGFONTA lf = logFont("Liberation Sans", -16);
    const LOGFONTA before = lf;
    CHOOSEFONTA cf = request(driver.owner(), &lf);
    // An arbitrary mark that no step enters as a size; finding it unchanged afterwards shows that
    // Cancel did not write the field.
    cf.iPointSize = 77;
    // The handle is kept so that later steps can tell the font dialog from a message box in front
    // of it.
    HWND dialog = nullptr;
    bool stayedOpen = false;

    driver.then([&] {
        dialog = DialogDriver::active();
        driver.typeInto(item(FaceEdit), "Nonesuch Grotesk");
    });
    driver.then([&] { driver.key(VK_RETURN); }); // OK: refused with a message
    bool messageShown = false;
    driver.then([&] {
        messageShown = DialogDriver::active() != dialog;
        // Return is pressed only if the message really came up. Otherwise it would go to the font
        // dialog and press OK a second time.
        if (messageShown)
            driver.key(VK_RETURN); // the message box
    });
    driver.then([&] {
        // Once the message is gone the same window must exist and be active again, which shows
        // that the refusal did not close the dialog.
        stayedOpen = IsWindow(dialog) && DialogDriver::active() == dialog;
        driver.key(VK_ESCAPE);
    });
    driver.start();

    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_TRUE(messageShown);
    EXPECT_TRUE(stayedOpen);
    // The whole structure is compared byte by byte, so a change to a field not listed here would
    // be noticed as well.
    EXPECT_EQ(std::memcmp(&lf, &before, sizeof lf), 0);
    EXPECT_EQ(cf.iPointSize, 77);
    EXPECT_EQ(cf.rgbColors, RGB(0, 0, 255));
    // ChooseFontA returns FALSE both for Cancel and for an error; an extended error of zero is
    // what marks this as a Cancel.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST(FontDialog, ARunLeavesNoObjectsOrWindowsBehind) {
    HeadlessSession session({}, screenAt(96));
    // Driver and request are local to one run, so they are gone by the time the counts are read.
    auto run = [&](bool choose) {
        DialogDriver driver(session);
        LOGFONTA lf = logFont("Liberation Sans", -16);
        CHOOSEFONTA cf = request(driver.owner(), &lf);
        if (choose) {
            driver.then([&] { driver.typeInto(item(StyleEdit), "Italic"); });
            driver.then([&] { driver.click(item(ColourList)); }); // opens the colour list
            driver.then([&] { driver.key(VK_DOWN); });
        }
        driver.then([&] { driver.key(VK_RETURN); });
        // With the colour list open the first Return only closes that list, so this path needs a
        // second one for OK. Without it the dialog would stay open and the call would not return.
        if (choose)
            driver.then([&] { driver.key(VK_RETURN); });
        driver.start();
        EXPECT_TRUE(ChooseFontA(&cf));
        // Messages still waiting after the dialog has closed are handled here, so that they cannot
        // affect the counts.
        session.pump();
    };
    run(false); // the first run makes what is kept for the process (catalogue, fonts per DPI)
    const std::size_t objects = gdi::ObjectTable::instance().liveCount();
    const std::size_t windows = user::Desktop::instance().windowCount();
    // The second run also changes the style and opens the colour list, so it covers more than the
    // run that set the baseline; the counts must still come out equal, not merely close.
    run(true);
    EXPECT_EQ(gdi::ObjectTable::instance().liveCount(), objects);
    EXPECT_EQ(user::Desktop::instance().windowCount(), windows);
}

TEST(FontDialog, LimitedSizesAreListedAndTypedOnesChecked) {
    HeadlessSession session({}, screenAt(96));
    DialogDriver driver(session);
    LOGFONTA lf = logFont("Liberation Sans", -16);
    CHOOSEFONTA cf = request(driver.owner(), &lf);
    // nSizeMin and nSizeMax are heeded only when this flag is set. Both are in whole points,
    // unlike iPointSize, which is in tenths.
    cf.Flags |= CF_LIMITSIZE;
    cf.nSizeMin = 10;
    cf.nSizeMax = 20;
    std::vector<std::string> sizes;
    HWND dialog = nullptr;
    bool messageShown = false;
    driver.then([&] {
        dialog = DialogDriver::active();
        HWND list = item(SizeList);
        // The list's texts are copied while the dialog is up, because the control no longer exists
        // when ChooseFontA returns.
        for (int i = 0; i < comdlg::listCount(list); ++i)
            sizes.push_back(comdlg::listText(list, i));
        // 36 is above the upper limit of 20, so the OK in the next step has to be answered with a
        // message.
        driver.typeInto(item(SizeEdit), "36");
    });
    driver.then([&] { driver.key(VK_RETURN); });
    driver.then([&] {
        messageShown = DialogDriver::active() != dialog;
        if (messageShown)
            driver.key(VK_RETURN);
    });
    // This works only if the refused OK left the dialog open. The new size replaces the rejected
    // one and lies inside the limits.
    driver.then([&] { driver.typeInto(item(SizeEdit), "14"); });
    driver.then([&] { driver.key(VK_RETURN); });
    driver.start();
    ASSERT_TRUE(ChooseFontA(&cf));
    EXPECT_EQ(sizes, (std::vector<std::string>{"10", "11", "12", "14", "16", "18", "20"}));
    EXPECT_TRUE(messageShown);
    EXPECT_EQ(cf.iPointSize, 140);
    // 140 * 96 / 720 is 18.67, rounded to 19 pixels.
    EXPECT_EQ(lf.lfHeight, -19);
}
