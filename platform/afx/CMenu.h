// The framework's menu: a C++ object holding one menu handle. It owns what it made or was given
// with Attach, and destroys it in its destructor; Detach gives the menu up without destroying
// it. FromHandle wraps a menu the program does not hold in a temporary object, as the other
// wrappers do (HandleMap.h). TrackPopupMenu takes the owner as a CWnd.
#pragma once

#include "platform/afx/CObject.h"
#include "platform/user/Menu.h"

// The framework's map from handles to wrappers (internal/HandleMap.h); only its name is needed
// here.
namespace afx {
template <class Handle, class Object> class HandleMap;
}

class CWnd;

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    BOOL CreatePopupMenu();
    BOOL CreateMenu();
    // Take ownership of `menu`; FALSE when it is null or this object holds a menu already.
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR item = 0, LPCSTR text = nullptr) {
        return ::AppendMenuA(m_hMenu, flags, item, text);
    }
    // The submenu form: the menu then owns `popup`'s menu (detach it from `popup` first if
    // `popup` is to live on without destroying it).
    BOOL AppendMenu(UINT flags, const CMenu* popup, LPCSTR text) {
        return ::AppendMenuA(m_hMenu, flags | MF_POPUP,
                             reinterpret_cast<UINT_PTR>(popup ? popup->m_hMenu : nullptr), text);
    }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT exclude = nullptr);

    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    int GetMenuString(UINT item, LPSTR buffer, int size, UINT flags) const {
        return ::GetMenuStringA(m_hMenu, item, buffer, size, flags);
    }
    UINT EnableMenuItem(UINT item, UINT enable) {
        return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable));
    }
    UINT CheckMenuItem(UINT item, UINT check) {
        return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, check));
    }
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

    static CMenu* FromHandle(HMENU menu);
    static void DeleteTempMap();

private:
    static afx::HandleMap<HMENU, CMenu>& handleMap();
};
