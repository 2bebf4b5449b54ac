// The clipboard on the headless display: opening is exclusive, the clipboard owns the blocks it
// accepts and frees them when replaced or emptied, closing hands the text to the display (as
// valid UTF-8), and GetClipboardData reads the display's text back into a block of the
// clipboard's.
#include "platform/WinApi.h"
#include "platform/kernel/internal/GlobalMemory.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_support::HeadlessSession;

namespace {

// Drives the clipboard calls against a headless session and checks who owns each global block
// along the way. textBlock makes the blocks, the fixture supplies two windows that compete for the
// clipboard, and blocksHeld counts live blocks beyond a baseline, so a leak shows up as a number.
// A write goes through open, empty, set and close in that order, and the text is expected on the
// session's screen only after the close. textBlock copies no terminator, so its size must exceed
// the text by at least one byte for the zero fill to supply it.
HGLOBAL textBlock(const char* text, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    std::memcpy(GlobalLock(block), text, std::strlen(text));
    GlobalUnlock(block);
    return block;
}

class ClipboardTest : public ::testing::Test {
protected:
    ClipboardTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "ClipboardProbe";
        RegisterClassA(&wc);
        m_first = make();
        m_second = make();
        // Taken last, so whatever the session and the two windows allocated belongs to the
        // baseline. The subtraction in blocksHeld is unsigned: a count below the baseline would
        // show as a huge number.
        m_blocksBefore = kernel::liveGlobalBlocks();
    }
    ~ClipboardTest() override {
        DestroyWindow(m_first);
        DestroyWindow(m_second);
    }
    HWND make() {
        return CreateWindowExA(0, "ClipboardProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    }
    std::size_t blocksHeld() const { return kernel::liveGlobalBlocks() - m_blocksBefore; }

    // Declared first, so the session exists before the constructor body makes windows and outlives
    // the destructor body that destroys them.
    HeadlessSession session;
    HWND m_first = nullptr;
    HWND m_second = nullptr;
    std::size_t m_blocksBefore = 0;
};

TEST_F(ClipboardTest, TheDroppedFilesSequencePutsTheTextOnTheDisplay) {
    // Two names of 8 and 10 characters in a zero-filled block of (8 + 2) + (10 + 2) + 16 bytes.
    HGLOBAL block = textBlock("/tmp/a.b /tmp/c d.e", 38);
    ASSERT_TRUE(OpenClipboard(m_first));
    EXPECT_EQ(GetOpenClipboardWindow(), m_first);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), m_first);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_EQ(session.screen().clipboardText(), std::nullopt) << "nothing before the close";
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(session.screen().clipboardText(), "/tmp/a.b /tmp/c d.e");
    EXPECT_EQ(blocksHeld(), 1u) << "the clipboard keeps the block";
    EXPECT_FALSE(CloseClipboard()) << "closed already";

    // Reading back while the text is still ours gives the same block.
    ASSERT_TRUE(OpenClipboard(m_second));
    EXPECT_EQ(GetClipboardData(CF_TEXT), block);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // Emptying frees it and leaves nothing to read.
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(blocksHeld(), 0u);
    EXPECT_EQ(GlobalSize(block), 0u) << "the block is gone";
    EXPECT_EQ(GetClipboardOwner(), m_second);
    CloseClipboard();
    EXPECT_EQ(session.screen().clipboardText(), std::nullopt) << "emptied: no owner";
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(ClipboardTest, BytesThatAreNotUtf8ReachTheDisplayRepairedAndStayOursAsTheyAre) {
    // Dropped names may be any bytes: a Latin-1 name and one cut in a character.
    HGLOBAL block = textBlock("/home/caf\xE9 /x\xE6\x97", 32);
    ASSERT_TRUE(OpenClipboard(m_first));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    EXPECT_EQ(session.screen().clipboardText(), "/home/caf\uFFFD /x\uFFFD");
    ASSERT_TRUE(OpenClipboard(m_second));
    EXPECT_EQ(GetClipboardData(CF_TEXT), block) << "the program's own bytes";
    CloseClipboard();
}

TEST_F(ClipboardTest, OnlyTheOpenerMayUseItAndRefusedBlocksStayTheCallers) {
    HGLOBAL block = textBlock("kept", 8);
    // Not open: nothing works, and the block remains the caller's.
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);

    ASSERT_TRUE(OpenClipboard(m_first));
    EXPECT_FALSE(OpenClipboard(m_second)) << "another window has it open";
    EXPECT_TRUE(OpenClipboard(m_first)) << "the opener again";
    EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x1234))) << "no such window";
    EmptyClipboard();
    EXPECT_EQ(SetClipboardData(13, block), nullptr) << "unicode text is not kept";
    EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(0x999)), nullptr);
    CloseClipboard();
    EXPECT_TRUE(OpenClipboard(m_second)) << "free again once closed";
    CloseClipboard();
    EXPECT_EQ(GlobalSize(block), 8u) << "still the caller's";
    // The block was refused while the clipboard was closed and again as format 13, so the test has
    // to free it. GlobalFree returns null on success.
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(ClipboardTest, ReplacedBlocksAreFreedAndOthersTextIsReadIntoABlock) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL first = textBlock("first", 6);
    HGLOBAL second = textBlock("second", 7);
    ASSERT_EQ(SetClipboardData(CF_TEXT, first), first);
    ASSERT_EQ(SetClipboardData(CF_TEXT, second), second);
    EXPECT_EQ(GlobalSize(first), 0u) << "replaced, so freed";
    // The display gets the text only at the close, so this answer has to come from the block just
    // set.
    EXPECT_EQ(GetClipboardData(CF_TEXT), second) << "what was set while open";
    CloseClipboard();
    EXPECT_EQ(session.screen().clipboardText(), "second");

    // Another program's text: no NUL needed in the display's text, the block ends with one.
    session.screen().setClipboardText("時計 12:34");
    ASSERT_TRUE(OpenClipboard(m_first));
    HGLOBAL read = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(GlobalSize(second), 0u) << "our old text is gone";
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(read)), "時計 12:34");
    GlobalUnlock(read);
    EXPECT_EQ(GetClipboardData(CF_TEXT), read) << "the same text, the same block";
    // One block and not two: the block read from the display has taken the place of the old one.
    EXPECT_EQ(blocksHeld(), 1u);
    CloseClipboard();
    EXPECT_EQ(session.screen().clipboardText(), "時計 12:34") << "reading changes nothing";
}

TEST_F(ClipboardTest, DestroyingTheOpenerClosesItAndTheDisplaysEndFreesTheText) {
    ASSERT_TRUE(OpenClipboard(m_second));
    EmptyClipboard();
    // 11 characters and a terminator make 12 bytes. The handle isn't kept, because an accepted
    // block is the clipboard's to free.
    SetClipboardData(CF_TEXT, textBlock("left behind", 12));
    DestroyWindow(m_second);
    // Cleared so that the fixture's destructor doesn't pass the destroyed window's handle to
    // DestroyWindow again.
    m_second = nullptr;
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    // Destroying the opener has to publish the text just as CloseClipboard does.
    EXPECT_EQ(session.screen().clipboardText(), "left behind");
    EXPECT_TRUE(OpenClipboard(m_first));
    CloseClipboard();
    // The session lasts beyond the test body, so the clipboard is cleared directly to see its
    // block freed.
    user::Desktop::instance().clipboard().clear();
    EXPECT_EQ(blocksHeld(), 0u);
}

} // namespace
