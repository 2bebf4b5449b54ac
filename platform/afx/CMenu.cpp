#include "platform/afx/CMenu.h"

#include "platform/afx/CWnd.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

afx::HandleMap<HMENU, CMenu>& CMenu::handleMap() {
    // Never destroyed: menus with static storage may still use it while the process exits.
    static auto* map = new afx::HandleMap<HMENU, CMenu>([](CMenu& m, HMENU h) { m.m_hMenu = h; });
    return *map;
}

CMenu::~CMenu() {
    // A temporary wrapper has been detached before it is deleted, so this destroys owned menus
    // only.
    DestroyMenu();
}

BOOL CMenu::Attach(HMENU menu) {
    if (!menu || m_hMenu)
        return FALSE;
    m_hMenu = menu;
    handleMap().setPermanent(menu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    const HMENU menu = m_hMenu;
    if (menu)
        handleMap().removePermanent(menu, this);
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu)
        return FALSE;
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::CreateMenu() {
    if (m_hMenu)
        return FALSE;
    return Attach(::CreateMenu());
}

BOOL CMenu::DestroyMenu() {
    const HMENU menu = Detach();
    return menu ? ::DestroyMenu(menu) : FALSE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT exclude) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr,
                            exclude);
}

CMenu* CMenu::FromHandle(HMENU menu) {
    return handleMap().fromHandle<CMenu>(menu);
}

void CMenu::DeleteTempMap() {
    handleMap().deleteTemporaries();
}
