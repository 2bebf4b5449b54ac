// Message maps: each class with DECLARE_MESSAGE_MAP owns a static table of entries
// {message, notification code, command id range, signature kind, handler} and a link to its
// base class's table. Dispatch (CWnd::OnWndMsg, CCmdTarget::OnCmdMsg) walks the tables from the
// most derived class up, takes the first matching entry and calls its handler through the
// signature kind, which says how wParam and lParam are cracked into the handler's arguments
// (the invokers are a table indexed by the kind, in CWnd.cpp).
//
// In a class:        DECLARE_MESSAGE_MAP()
// In its .cpp file:  BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//                        ON_WM_PAINT()
//                        ON_COMMAND(ID_SOMETHING, OnSomething)
//                    END_MESSAGE_MAP()
// Each ON_ macro checks at compile time that the handler has the signature its kind expects.
#pragma once

#include "platform/kernel/Types.h"
#include "platform/user/Messages.h"

#include <bit>

class CCmdTarget;
class CWnd;

// Every handler is stored under one member-pointer type and converted back to its exact type,
// given by the entry's signature kind, before it is called.
using AFX_PMSG = void (CCmdTarget::*)();

// The conversion between a handler's exact member type and AFX_PMSG, both ways. Converting a
// value there and back gives the original, which is the only value that is ever called.
template <class To, class From> To AfxPmsgCast(From pfn) {
    static_assert(sizeof(To) == sizeof(From), "member pointers of one size");
    return std::bit_cast<To>(pfn);
}

enum AfxSig : UINT {
    AfxSig_end = 0, // end of a table
    AfxSig_vv,      // void ()
    AfxSig_is,      // int (LPCREATESTRUCT): OnCreate
    AfxSig_bs,      // BOOL (LPCREATESTRUCT): OnNcCreate
    AfxSig_vt,      // void (UINT_PTR): OnTimer
    AfxSig_lp,      // LRESULT (CPoint): OnNcHitTest, point in screen coordinates
    AfxSig_vwp,     // void (UINT, CPoint): mouse messages (flags or hit code, point)
    AfxSig_bv,      // BOOL (): OnQueryNewPalette, OnQueryEndSession
    AfxSig_vW,      // void (CWnd* from wParam): OnPaletteChanged, OnSetFocus, OnKillFocus
    AfxSig_vWl,     // void (CWnd* from lParam): OnCaptureChanged
    AfxSig_vb,      // void (BOOL): OnEndSession, OnEnable
    AfxSig_vD,      // void (HDROP): OnDropFiles
    AfxSig_lwl,     // LRESULT (WPARAM, LPARAM): ON_MESSAGE
    AfxSig_vwii,    // void (UINT, int, int): OnSize (type, cx, cy)
    AfxSig_vii,     // void (int, int): OnMove (x, y)
    AfxSig_bD,      // BOOL (CDC*): OnEraseBkgnd
    AfxSig_vwl,     // void (UINT, LPARAM): OnSysCommand
    AfxSig_vwWb,    // void (UINT, CWnd*, BOOL): OnActivate
    AfxSig_vbw,     // void (BOOL, UINT): OnShowWindow
    AfxSig_vwww,    // void (UINT, UINT, UINT): key messages (char, repeat count, flags)
    AfxSig_bWww,    // BOOL (CWnd*, UINT, UINT): OnSetCursor (window, hit code, message)
    AfxSig_iWww,    // int (CWnd*, UINT, UINT): OnMouseActivate
    AfxSig_vPOS,    // void (WINDOWPOS*): OnWindowPosChanging/Changed
    AfxSig_vbh,     // void (BOOL, DWORD): OnActivateApp
    AfxSig_hDWw,    // HBRUSH (CDC*, CWnd*, UINT): OnCtlColor (DC, control, CTLCOLOR_ kind)
    AfxSig_count,
    // Command entries (message WM_COMMAND), called by CCmdTarget::OnCmdMsg.
    AfxSigCmd_v = 100, // void (): ON_COMMAND
    AfxSigCmd_RANGE,   // void (UINT id): ON_COMMAND_RANGE
    // Notification entries (message WM_NOTIFY, nCode the notification code, the id range the
    // sending control's identifier), called by CWnd::OnNotify.
    AfxSigNotify_v = 110, // void (NMHDR*, LRESULT*): ON_NOTIFY
    AfxSigNotify_EX,      // BOOL (UINT id, NMHDR*, LRESULT*): ON_NOTIFY_EX, FALSE passes it on
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // window message, or WM_COMMAND for commands
    UINT nCode;    // notification code of a command (0 for menu and accelerator commands)
    UINT nID;      // first command id (0 for window messages)
    UINT nLastID;  // last command id, inclusive
    UINT nSig;     // AfxSig
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // null for the root of the chain
    const AFX_MSGMAP_ENTRY* lpEntries;    // ends with an AfxSig_end entry
};

// The first entry for this message, code and id in the chain starting at `map`, or null.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code,
                                            UINT id);

// Notification code of menu and accelerator commands.
inline constexpr UINT CN_COMMAND = 0;

// The one map entry of the WM_CTLCOLOR* messages: the handler gets the kind (CTLCOLOR_STATIC,
// ...) that the message stands for.
inline constexpr UINT WM_CTLCOLOR = 0x0019;

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;                                              \
                                                                                                   \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, AfxSig_end, nullptr }                                                            \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]};   \
    return &messageMap;                                                                            \
    }

// A window-message entry whose handler has the member type `type` (of CWnd).
#define HLVRY_MSG_ENTRY(message, sig, type, member)                                                \
    {message, 0, 0, 0, sig, AfxPmsgCast<AFX_PMSG>(static_cast<type>(&ThisClass::member))},

#define ON_MESSAGE(message, memberFxn)                                                             \
    HLVRY_MSG_ENTRY(message, AfxSig_lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)
#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND,                                                                                   \
     CN_COMMAND,                                                                                   \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(id),                                                                        \
     AfxSigCmd_v,                                                                                  \
     static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
// A button's click (WM_COMMAND with BN_CLICKED, which is 0) from the control `id`.
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    {WM_COMMAND,                                                                                   \
     CN_COMMAND,                                                                                   \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(idLast),                                                                    \
     AfxSigCmd_RANGE,                                                                              \
     AfxPmsgCast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn))},

// WM_NOTIFY with `code` from the control `id`: the handler gets the header and the result.
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    {WM_NOTIFY,                                                                                    \
     static_cast<UINT>(code),                                                                      \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(id),                                                                        \
     AfxSigNotify_v,                                                                               \
     AfxPmsgCast<AFX_PMSG>(static_cast<void (CWnd::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn))},
// The extended form: the handler also gets the control's identifier and returns whether it
// handled the notification; when it did not, later entries and the base classes' maps may.
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                            \
    {WM_NOTIFY,                                                                                    \
     static_cast<UINT>(code),                                                                      \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(idLast),                                                                    \
     AfxSigNotify_EX,                                                                              \
     AfxPmsgCast<AFX_PMSG>(                                                                        \
         static_cast<BOOL (CWnd::*)(UINT, NMHDR*, LRESULT*)>(&ThisClass::memberFxn))},
#define ON_NOTIFY_EX(code, id, memberFxn) ON_NOTIFY_EX_RANGE(code, id, id, memberFxn)

#define ON_WM_CREATE()                                                                             \
    HLVRY_MSG_ENTRY(WM_CREATE, AfxSig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE()                                                                           \
    HLVRY_MSG_ENTRY(WM_NCCREATE, AfxSig_bs, BOOL (CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_DESTROY() HLVRY_MSG_ENTRY(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() HLVRY_MSG_ENTRY(WM_NCDESTROY, AfxSig_vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_CLOSE() HLVRY_MSG_ENTRY(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_PAINT() HLVRY_MSG_ENTRY(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_ERASEBKGND()                                                                         \
    HLVRY_MSG_ENTRY(WM_ERASEBKGND, AfxSig_bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_TIMER() HLVRY_MSG_ENTRY(WM_TIMER, AfxSig_vt, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_TIMECHANGE() HLVRY_MSG_ENTRY(WM_TIMECHANGE, AfxSig_vv, void (CWnd::*)(), OnTimeChange)
#define ON_WM_SIZE() HLVRY_MSG_ENTRY(WM_SIZE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() HLVRY_MSG_ENTRY(WM_MOVE, AfxSig_vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_NCHITTEST()                                                                          \
    HLVRY_MSG_ENTRY(WM_NCHITTEST, AfxSig_lp, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define HLVRY_ON_MOUSE(message, member)                                                            \
    HLVRY_MSG_ENTRY(message, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), member)
#define ON_WM_MOUSEMOVE() HLVRY_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() HLVRY_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() HLVRY_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() HLVRY_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() HLVRY_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() HLVRY_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() HLVRY_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_NCMOUSEMOVE() HLVRY_ON_MOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() HLVRY_ON_MOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() HLVRY_ON_MOUSE(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() HLVRY_ON_MOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() HLVRY_ON_MOUSE(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() HLVRY_ON_MOUSE(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_NCRBUTTONDBLCLK() HLVRY_ON_MOUSE(WM_NCRBUTTONDBLCLK, OnNcRButtonDblClk)
#define ON_WM_QUERYNEWPALETTE()                                                                    \
    HLVRY_MSG_ENTRY(WM_QUERYNEWPALETTE, AfxSig_bv, BOOL (CWnd::*)(), OnQueryNewPalette)
#define ON_WM_PALETTECHANGED()                                                                     \
    HLVRY_MSG_ENTRY(WM_PALETTECHANGED, AfxSig_vW, void (CWnd::*)(CWnd*), OnPaletteChanged)
#define ON_WM_QUERYENDSESSION()                                                                    \
    HLVRY_MSG_ENTRY(WM_QUERYENDSESSION, AfxSig_bv, BOOL (CWnd::*)(), OnQueryEndSession)
#define ON_WM_ENDSESSION()                                                                         \
    HLVRY_MSG_ENTRY(WM_ENDSESSION, AfxSig_vb, void (CWnd::*)(BOOL), OnEndSession)
#define ON_WM_DROPFILES()                                                                          \
    HLVRY_MSG_ENTRY(WM_DROPFILES, AfxSig_vD, void (CWnd::*)(HDROP), OnDropFiles)
#define ON_WM_SETFOCUS() HLVRY_MSG_ENTRY(WM_SETFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS()                                                                          \
    HLVRY_MSG_ENTRY(WM_KILLFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED()                                                                     \
    HLVRY_MSG_ENTRY(WM_CAPTURECHANGED, AfxSig_vWl, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_SYSCOMMAND()                                                                         \
    HLVRY_MSG_ENTRY(WM_SYSCOMMAND, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_ACTIVATE()                                                                           \
    HLVRY_MSG_ENTRY(WM_ACTIVATE, AfxSig_vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ACTIVATEAPP()                                                                        \
    HLVRY_MSG_ENTRY(WM_ACTIVATEAPP, AfxSig_vbh, void (CWnd::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_SHOWWINDOW()                                                                         \
    HLVRY_MSG_ENTRY(WM_SHOWWINDOW, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_KEYDOWN()                                                                            \
    HLVRY_MSG_ENTRY(WM_KEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP()                                                                              \
    HLVRY_MSG_ENTRY(WM_KEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() HLVRY_MSG_ENTRY(WM_CHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SETCURSOR()                                                                          \
    HLVRY_MSG_ENTRY(WM_SETCURSOR, AfxSig_bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_MOUSEACTIVATE()                                                                      \
    HLVRY_MSG_ENTRY(WM_MOUSEACTIVATE, AfxSig_iWww, int (CWnd::*)(CWnd*, UINT, UINT),               \
                    OnMouseActivate)
#define ON_WM_WINDOWPOSCHANGING()                                                                  \
    HLVRY_MSG_ENTRY(WM_WINDOWPOSCHANGING, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*),                 \
                    OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED()                                                                   \
    HLVRY_MSG_ENTRY(WM_WINDOWPOSCHANGED, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*),                  \
                    OnWindowPosChanged)
#define ON_WM_ENABLE() HLVRY_MSG_ENTRY(WM_ENABLE, AfxSig_vb, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_CTLCOLOR()                                                                           \
    HLVRY_MSG_ENTRY(WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
