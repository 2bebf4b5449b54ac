// Framework windows on the headless display: message maps through a class chain, argument
// cracking, binding before the creation messages, subclassing of foreign windows, Default with
// nested dispatches, class registration by attributes, temporary wrappers and the end of a
// window (PostNcDestroy, quit for the main window, AfxWinMain's loop).
#include "platform/afx/Afx.h"
#include "platform/kernel/internal/Program.h"
#include "platform/user/internal/Desktop.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using testing_support::HeadlessSession;

namespace {

// Messages are sent to framework windows, and the tests compare what the handlers saw with what
// the sender got back. Handlers append a line to g_log, joined() turns the log into one string,
// and foreignProc keeps its own record in g_foreign for windows of a plain registered class. Both
// logs are shared by the whole file, so SetUp clears g_log and tests clear a log again wherever
// creation or an earlier message may have written to it. The later tests follow handles, wrappers
// and the application object through to their end.
std::vector<std::string> g_log;

// Entries are separated by a bar, as in "derived timer 3|base timer 4", so one comparison checks
// their number, order and text.
std::string joined() {
    std::string all;
    for (const std::string& s : g_log)
        all += (all.empty() ? "" : "|") + s;
    return all;
}

LPCSTR frameworkClass() {
    return AfxRegisterWndClass(CS_DBLCLKS);
}

// ---- A chain of two classes ---------------------------------------------------------------

class CBaseWnd : public CWnd {
public:
    BOOL Make() {
        return CreateEx(0, frameworkClass(), "base", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr);
    }
    void OnTimer(UINT_PTR id) override { g_log.push_back("base timer " + std::to_string(id)); }
    // Does not call the base class, so the close request ends here and the window survives it.
    void OnClose() override { g_log.push_back("base close"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_TIMER()
ON_WM_CLOSE()
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    // Mapped with ON_MESSAGE, whose handler returns its own result. OnTimer returns void and its
    // sender gets 0, so the 5 shows which of the two entries ran.
    LRESULT OnTimerMessage(WPARAM id, LPARAM) {
        g_log.push_back("derived timer " + std::to_string(id));
        return 5;
    }
    // Default() passes on the message being dispatched with its original parameters, so the
    // cracked point is not needed here.
    LRESULT OnNcHitTest(CPoint) override { return Default(); }
    DECLARE_MESSAGE_MAP()
};

// The second argument links this map to the base's. A lookup tries the entries here first, so
// WM_TIMER stops here while WM_CLOSE goes on to CBaseWnd.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_MESSAGE(WM_TIMER, OnTimerMessage)
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

class WindowDispatchTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // Runs after the test body, when its local windows are gone, and frees temporary wrappers so
    // that none reaches the next test.
    void TearDown() override { AfxDeleteTempObjects(); }
    HeadlessSession session;
};

TEST_F(WindowDispatchTest, TheMostDerivedEntryWinsBaseEntriesAreReachedTheRestGoesToDefWindowProc) {
    CDerivedWnd derived;
    ASSERT_TRUE(derived.Make());
    CBaseWnd base;
    ASSERT_TRUE(base.Make());
    g_log.clear();

    EXPECT_EQ(derived.SendMessage(WM_TIMER, 3), 5);
    EXPECT_EQ(base.SendMessage(WM_TIMER, 4), 0);
    derived.SendMessage(WM_CLOSE);
    EXPECT_EQ(joined(), "derived timer 3|base timer 4|base close");
    EXPECT_TRUE(IsWindow(derived.m_hWnd)) << "the base's OnClose consumed WM_CLOSE";

    // Not in any map: DefWindowProcA keeps the text; through Default: its hit test.
    derived.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("changed"));
    CString text;
    derived.GetWindowText(text);
    EXPECT_EQ(text, "changed");
    // The window is a borderless popup of 100 by 50 at the origin, so screen point (10, 10) lies
    // in its client area.
    EXPECT_EQ(derived.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(10, 10)), HTCLIENT);
}

// ---- Cracking -----------------------------------------------------------------------------

constexpr UINT ID_OPTION = 5000;
constexpr UINT WM_PROBE = WM_APP + 1;

class CCrackWnd : public CWnd {
public:
    // Writes the name and then each argument after a space, so OnProbe with 3 and -4 logs "OnProbe
    // 3 -4". With no arguments only the name is logged.
    template <class... T> void note(const char* name, const T&... args) {
        std::ostringstream out;
        out << name;
        ((out << ' ' << args), ...);
        g_log.push_back(out.str());
    }
    static std::string pt(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

    void OnTimer(UINT_PTR id) override { note("OnTimer", id); }
    // Returns a value other than the HTCLIENT a default hit test would give for a plain client
    // area, so the test can tell that the handler's result was used.
    LRESULT OnNcHitTest(CPoint p) override {
        note("OnNcHitTest", pt(p));
        return HTCAPTION;
    }
    void OnLButtonDown(UINT flags, CPoint p) override { note("OnLButtonDown", flags, pt(p)); }
    void OnMouseMove(UINT flags, CPoint p) override { note("OnMouseMove", flags, pt(p)); }
    void OnNcLButtonDown(UINT hit, CPoint p) override { note("OnNcLButtonDown", hit, pt(p)); }
    void OnNcLButtonDblClk(UINT hit, CPoint p) override { note("OnNcLButtonDblClk", hit, pt(p)); }
    void OnNcRButtonUp(UINT hit, CPoint p) override { note("OnNcRButtonUp", hit, pt(p)); }
    BOOL OnQueryNewPalette() override {
        note("OnQueryNewPalette");
        return TRUE;
    }
    // Comparing with this works only if the handle in the message is turned back into the object
    // bound to it, not into a new wrapper.
    void OnPaletteChanged(CWnd* w) override {
        note("OnPaletteChanged", w == this ? "self" : "other");
    }
    // FALSE is the opposite of DefWindowProc's answer, so it shows that the handler's result
    // reaches the sender.
    BOOL OnQueryEndSession() override {
        note("OnQueryEndSession");
        return FALSE;
    }
    void OnEndSession(BOOL ending) override { note("OnEndSession", ending); }
    void OnDropFiles(HDROP drop) override { note("OnDropFiles", reinterpret_cast<UINT_PTR>(drop)); }
    void OnTimeChange() override { note("OnTimeChange"); }
    void OnSize(UINT type, int cx, int cy) override { note("OnSize", type, cx, cy); }
    void OnMove(int x, int y) override { note("OnMove", x, y); }
    void OnCaptureChanged(CWnd* w) override {
        note("OnCaptureChanged", w == this ? "self" : "other");
    }
    LRESULT OnProbe(WPARAM w, LPARAM l) {
        note("OnProbe", w, l);
        return 42;
    }
    void OnOption() { note("OnOption"); }
    void OnRange(UINT id) { note("OnRange", id); }
    DECLARE_MESSAGE_MAP()
};

// The range entry includes both ends, so 6009 is still handled and 6010 is not.
BEGIN_MESSAGE_MAP(CCrackWnd, CWnd)
ON_WM_TIMER()
ON_WM_NCHITTEST()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_NCRBUTTONUP()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_QUERYENDSESSION()
ON_WM_ENDSESSION()
ON_WM_DROPFILES()
ON_WM_TIMECHANGE()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_CAPTURECHANGED()
ON_MESSAGE(WM_PROBE, OnProbe)
ON_COMMAND(ID_OPTION, OnOption)
ON_COMMAND_RANGE(6000, 6009, OnRange)
END_MESSAGE_MAP()

TEST_F(WindowDispatchTest, HandlersGetTheirArgumentsCrackedAndTheirResultsReturned) {
    CCrackWnd w;
    ASSERT_TRUE(w.CreateEx(0, frameworkClass(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The window's own handle serves as the window argument, which lets the handlers log "self".
    const auto self = reinterpret_cast<WPARAM>(w.m_hWnd);
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* call; // what the handler saw; empty: no handler
        LRESULT result;
    };
    // Coordinates travel as 16-bit words and must be sign-extended: -5 is packed as 0xFFFB and has
    // to come out as -5, not 65531. MK_LBUTTON | MK_SHIFT is 1 | 4, logged as 5, and 0x1234 is
    // logged as 4660. For WM_COMMAND the high word of wParam is the notification code, which
    // counts only when lParam names a control: code 1 with lParam 0 still runs OnOption, with a
    // handle it does not.
    const Case cases[] = {
        {WM_TIMER, 7, 0, "OnTimer 7", 0},
        {WM_NCHITTEST, 0, MAKELPARAM(-5, 300), "OnNcHitTest -5,300", HTCAPTION},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, -20), "OnLButtonDown 1 10,-20", 0},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(3, 4), "OnMouseMove 5 3,4", 0},
        {WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(100, 200), "OnNcLButtonDown 2 100,200", 0},
        {WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(-1, -2), "OnNcLButtonDblClk 2 -1,-2", 0},
        {WM_NCRBUTTONUP, HTCAPTION, MAKELPARAM(1920, 1080), "OnNcRButtonUp 2 1920,1080", 0},
        {WM_QUERYNEWPALETTE, 0, 0, "OnQueryNewPalette", TRUE},
        {WM_PALETTECHANGED, self, 0, "OnPaletteChanged self", 0},
        {WM_QUERYENDSESSION, 0, 0, "OnQueryEndSession", FALSE},
        {WM_ENDSESSION, TRUE, 0, "OnEndSession 1", 0},
        {WM_DROPFILES, 0x1234, 0, "OnDropFiles 4660", 0},
        {WM_TIMECHANGE, 0, 0, "OnTimeChange", 0},
        {WM_SIZE, 0, MAKELPARAM(640, 480), "OnSize 0 640 480", 0},
        {WM_MOVE, 0, MAKELPARAM(-10, 20), "OnMove -10 20", 0},
        {WM_CAPTURECHANGED, 0, static_cast<LPARAM>(self), "OnCaptureChanged self", 0},
        {WM_PROBE, 3, -4, "OnProbe 3 -4", 42},
        {WM_COMMAND, ID_OPTION, 0, "OnOption", 0},
        {WM_COMMAND, MAKELPARAM(ID_OPTION, 1), 0, "OnOption", 0}, // from an accelerator
        {WM_COMMAND, 6003, 0, "OnRange 6003", 0},
        {WM_COMMAND, 6010, 0, "", 0}, // just past the range
        // A control's notifications: code 0 (a click) is the command, any other code is not.
        {WM_COMMAND, ID_OPTION, static_cast<LPARAM>(self), "OnOption", 0},
        {WM_COMMAND, MAKELPARAM(ID_OPTION, 1), static_cast<LPARAM>(self), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "message 0x" << std::hex << c.message << " wParam " << c.wParam);
        g_log.clear();
        EXPECT_EQ(w.SendMessage(c.message, c.wParam, c.lParam), c.result);
        // Comparing the whole log also catches a handler that ran twice or a second handler that
        // ran as well.
        EXPECT_EQ(joined(), c.call);
    }
}

// ---- Creation -----------------------------------------------------------------------------

class CCreatedWnd : public CWnd {
public:
    explicit CCreatedWnd(bool fail) : m_fail(fail) {}
    bool m_fail;
    int m_postNcDestroy = 0;

    // Runs before the window exists, so changes to cs shape the window itself. Returning FALSE
    // would cancel the creation.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.dwExStyle |= WS_EX_TOOLWINDOW;
        return TRUE;
    }
    // The base call supplies the result, and a FALSE from here would stop the creation before
    // OnCreate.
    BOOL OnNcCreate(LPCREATESTRUCT cs) override {
        g_log.push_back(std::string("nccreate bound ") + (bound() ? "yes" : "no"));
        return CWnd::OnNcCreate(cs);
    }
    // Returning -1 makes the creation fail and destroys the half-made window; 0 lets it go on.
    int OnCreate(LPCREATESTRUCT cs) override {
        g_log.push_back(std::string("create bound ") + (bound() ? "yes " : "no ") + cs->lpszName);
        return m_fail ? -1 : 0;
    }
    // Counts instead of deleting, so these objects can live on the stack and be examined after
    // their window has ended.
    void PostNcDestroy() override { ++m_postNcDestroy; }
    // Checks both directions: the object knows its handle, and the permanent map leads from the
    // handle back to this object.
    bool bound() const { return m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCreatedWnd, CWnd)
ON_WM_NCCREATE()
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(WindowDispatchTest, CreateExBindsTheObjectBeforeTheCreationMessages) {
    CCreatedWnd w(false);
    ASSERT_TRUE(
        w.CreateEx(0, frameworkClass(), "clock", WS_POPUP, CRect(0, 0, 20, 20), nullptr, 0));
    EXPECT_EQ(joined(), "nccreate bound yes|create bound yes clock");
    EXPECT_TRUE(w.GetExStyle() & WS_EX_TOOLWINDOW) << "PreCreateWindow's change was used";
    EXPECT_FALSE(w.CreateEx(0, frameworkClass(), "again", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr))
        << "one window per object";

    // Kept in a local because DestroyWindow clears m_hWnd, and the checks below still need the old
    // value.
    const HWND h = w.m_hWnd;
    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    EXPECT_EQ(w.m_postNcDestroy, 1);
}

TEST_F(WindowDispatchTest, AFailedOnCreateEndsTheWindowAndCallsPostNcDestroyOnce) {
    const std::size_t windows = user::Desktop::instance().windowCount();
    CCreatedWnd w(true);
    EXPECT_FALSE(w.CreateEx(0, frameworkClass(), "x", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
    EXPECT_EQ(w.m_hWnd, nullptr);
    EXPECT_EQ(w.m_postNcDestroy, 1);
    EXPECT_EQ(user::Desktop::instance().windowCount(), windows);

    CCreatedWnd unknown(false);
    EXPECT_FALSE(unknown.CreateEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr));
    // No window ever existed here, yet PostNcDestroy still runs once. A class that deletes itself
    // there is therefore also freed when creation fails, and its creator must not delete it again.
    EXPECT_EQ(unknown.m_postNcDestroy, 1);
}

// ---- Foreign classes and Default --------------------------------------------------------

std::vector<std::pair<UINT, WPARAM>> g_foreign;
// Records only the messages the test looks at, so other creation and destruction traffic does not
// disturb the counts. The answer 77 is one DefWindowProcA would not give, which proves that the
// message came this far.
LRESULT foreignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER || message == WM_CREATE || message >= WM_APP)
        g_foreign.emplace_back(message, wParam);
    if (message == WM_APP + 9)
        return 77;
    return DefWindowProcA(window, message, wParam, lParam);
}

class CWrapWnd : public CWnd {
public:
    CWnd* m_other = nullptr;
    void OnTimer(UINT_PTR) override {
        // A nested dispatch to another window must not change what Default hands on.
        if (m_other)
            m_other->SendMessage(WM_APP + 3, 99);
        // Default() takes its arguments from the message in progress. If the nested SendMessage
        // left its own behind, foreignProc would see WM_APP + 3 with 99 instead of the timer.
        Default();
    }
    // Logs so that the test can show it is not called: for a foreign class the object takes over
    // after the creation messages have passed.
    int OnCreate(LPCREATESTRUCT) override {
        g_log.push_back("wrapper OnCreate");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWrapWnd, CWnd)
ON_WM_TIMER()
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(WindowDispatchTest, AForeignWindowIsSubclassedAndDefaultReachesItsOwnProcedure) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = foreignProc;
    wc.lpszClassName = "Foreign";
    ASSERT_NE(RegisterClassA(&wc), 0);
    g_foreign.clear();

    CBaseWnd other;
    ASSERT_TRUE(other.Make());
    CWrapWnd w;
    w.m_other = &other;
    ASSERT_TRUE(w.CreateEx(0, "Foreign", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(w.m_hWnd), &w);
    // Subclassing puts the framework's procedure in front and keeps the old one in m_pfnSuper,
    // which is where Default() and unmapped messages go.
    EXPECT_EQ(GetWindowLongPtrA(w.m_hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(AfxWndProc));
    EXPECT_EQ(w.m_pfnSuper, foreignProc);
    // Its creation messages went to its own procedure only.
    ASSERT_EQ(g_foreign.size(), 1u);
    EXPECT_EQ(g_foreign[0].first, WM_CREATE);
    EXPECT_EQ(joined(), "");

    g_foreign.clear();
    w.SendMessage(WM_TIMER, 12);
    ASSERT_EQ(g_foreign.size(), 1u);
    // Exactly the original message and id arrive, although OnTimer sent another message before it
    // called Default().
    EXPECT_EQ(g_foreign[0], std::make_pair(WM_TIMER, WPARAM{12}));
    EXPECT_EQ(w.SendMessage(WM_APP + 9), 77) << "unmapped messages reach the old procedure";

    EXPECT_TRUE(w.DestroyWindow());
    EXPECT_EQ(w.m_pfnSuper, nullptr);
    EXPECT_EQ(w.m_hWnd, nullptr);
}

// ---- Classes, wrappers, the end of windows ------------------------------------------------

TEST_F(WindowDispatchTest, RegisteredClassesAreNamedByTheirAttributesAndRegisteredOnce) {
    LPCSTR first = AfxRegisterWndClass(CS_GLOBALCLASS | CS_DBLCLKS);
    ASSERT_NE(first, nullptr);
    // The 4008 is the style in hexadecimal: CS_GLOBALCLASS is 0x4000 and CS_DBLCLKS is 0x0008.
    // Equal attributes therefore give equal names, which is how a second call finds the class
    // already registered.
    EXPECT_STREQ(first, "Afx:400000:4008:0:0:0");
    LPCSTR again = AfxRegisterWndClass(CS_GLOBALCLASS | CS_DBLCLKS);
    ASSERT_NE(again, nullptr) << "a second registration must not be attempted and fail";
    EXPECT_STREQ(again, first);
    // A system colour index plus one may stand in for a brush handle in a window class, so there
    // is no brush to delete.
    HBRUSH brush = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
    LPCSTR other = AfxRegisterWndClass(CS_GLOBALCLASS | CS_DBLCLKS, nullptr, brush);
    ASSERT_NE(other, nullptr);
    EXPECT_STRNE(other, first);

    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(nullptr, first, &wc));
    EXPECT_EQ(wc.lpfnWndProc, AfxWndProc);
    EXPECT_EQ(wc.style, CS_GLOBALCLASS | CS_DBLCLKS);
    EXPECT_EQ(wc.hbrBackground, nullptr);

    // A window system that forgot its classes gets it registered anew.
    user::unregisterAllClasses();
    ASSERT_STREQ(AfxRegisterWndClass(CS_GLOBALCLASS | CS_DBLCLKS), first);
    EXPECT_TRUE(GetClassInfoA(nullptr, first, &wc));
}

TEST_F(WindowDispatchTest, ForeignHandlesGetTemporaryWrappersThatLeaveTheWindowAlone) {
    HWND raw = CreateWindowExA(0, frameworkClass(), "raw", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    // The window has a framework class but was made by the plain API call, so no object is bound
    // to it.
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    CWnd* temp = CWnd::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, raw);
    // A second lookup returns the same wrapper as long as the temporaries have not been deleted.
    // After AfxDeleteTempObjects the pointer in temp is dead, though the window lives on.
    EXPECT_EQ(CWnd::FromHandle(raw), temp);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
    AfxDeleteTempObjects();
    EXPECT_TRUE(IsWindow(raw));

    CWnd owner;
    ASSERT_TRUE(owner.Attach(raw));
    EXPECT_EQ(CWnd::FromHandle(raw), &owner);
    CWnd second;
    EXPECT_FALSE(second.Attach(raw)) << "a handle is bound to one object";
    // Detach hands the window back before owner goes out of scope, since a CWnd destroys the
    // window it still holds. From here on the raw handle must be destroyed by hand.
    EXPECT_EQ(owner.Detach(), raw);
    EXPECT_TRUE(IsWindow(raw));
    DestroyWindow(raw);
}

class CSelfDeletingWnd : public CWnd {
public:
    // The flag must outlive the object, because the destructor writes to it. Here it is a member
    // of the application.
    explicit CSelfDeletingWnd(bool* deleted) : m_deleted(deleted) {}
    ~CSelfDeletingWnd() override { *m_deleted = true; }
    // Requires an object made with new, and nothing may touch its members once this has run.
    void PostNcDestroy() override { delete this; }
    bool* m_deleted;
};

class CTestApp : public CWinApp {
public:
    bool m_init = true;
    int m_exits = 0;
    bool m_deleted = false;
    BOOL InitInstance() override {
        if (!m_init)
            return FALSE;
        auto* frame = new CSelfDeletingWnd(&m_deleted);
        m_pMainWnd = frame;
        // The frame is not deleted on failure, because PostNcDestroy runs for a failed creation
        // too and the object frees itself there.
        if (!frame->CreateEx(0, frameworkClass(), "main", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr))
            return FALSE;
        // Posted, not sent: the message waits in the queue until the run loop takes it out, so the
        // window ends inside the loop and not during start-up.
        frame->PostMessage(WM_CLOSE);
        return TRUE;
    }
    // Counts the calls and leaves the exit code to the base class.
    int ExitInstance() override {
        ++m_exits;
        return CWinApp::ExitInstance();
    }
};

TEST_F(WindowDispatchTest, TheMainWindowsEndQuitsTheLoopAndAfxWinMainReturnsTheQuitCode) {
    // Set before the application starts, because its names come from the file name without
    // directory and extension: "/opt/clock/Hlvry.exe" gives "Hlvry".
    kernel::setProgramPath("/opt/clock/Hlvry.exe");
    CTestApp app;
    // Constructing the object is enough to make it the current application and thread; AfxWinMain
    // finds it that way and gets no pointer to it.
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetThread(), &app);
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW), 0);
    EXPECT_STREQ(app.m_pszAppName, "Hlvry");
    EXPECT_STREQ(app.m_pszExeName, "Hlvry");
    EXPECT_EQ(app.m_hInstance, GetModuleHandleA(nullptr));
    // The flag lives in app and not in the frame, so it can be read after the frame has been
    // freed.
    EXPECT_TRUE(app.m_deleted) << "the frame deleted itself in PostNcDestroy";
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.m_exits, 1);
}

TEST_F(WindowDispatchTest, AFailedStartRunsExitInstanceAndReturnsNonZero) {
    CTestApp app;
    app.m_init = false;
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW), 1);
    // ExitInstance runs although InitInstance returned FALSE, so clean-up there must cope with a
    // start that was only partly done.
    EXPECT_EQ(app.m_exits, 1);
}

TEST_F(WindowDispatchTest, TheRunLoopEndsWithThePostedQuitCode) {
    CTestApp app;
    app.m_init = false;
    // The quit is already waiting when Run starts, so the loop ends without any window and returns
    // the code passed here.
    PostQuitMessage(7);
    EXPECT_EQ(app.Run(), 7);
}

TEST_F(WindowDispatchTest, RuntimeClassesKnowTheirBases) {
    CDerivedWnd w;
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_TRUE(w.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(w.IsKindOf(RUNTIME_CLASS(CWinApp)));
    // GetRuntimeClass is inherited when a class declares none, so a CDerivedWnd reports itself as
    // CWnd, and IsKindOf cannot tell it from other plain CWnd objects.
    EXPECT_STREQ(w.GetRuntimeClass()->m_lpszClassName, "CWnd") << "no DECLARE_DYNAMIC of its own";
    CRgn r;
    EXPECT_STREQ(r.GetRuntimeClass()->m_lpszClassName, "CRgn");
    EXPECT_TRUE(r.IsKindOf(RUNTIME_CLASS(CGdiObject)));
    EXPECT_FALSE(r.IsKindOf(RUNTIME_CLASS(CWnd)));
}

} // namespace
