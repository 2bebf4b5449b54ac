// CMenu: ownership of the menu it holds, temporary wrappers, and a popup tracked through it
// reaching its owner's message map as a command.
#include "platform/afx/Afx.h"
#include "platform/user/internal/Desktop.h"
#include "platform/user/menu/internal/MenuTable.h"
#include "tests/support/HeadlessSession.h"

#include <gtest/gtest.h>

using testing_support::HeadlessSession;

namespace {

TEST(MenuWrapper, OwnsItsMenuAndTemporariesOwnNothing) {
    HeadlessSession session;
    const std::size_t before = user::MenuTable::instance().count();
    HMENU kept = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        EXPECT_FALSE(menu.CreatePopupMenu()); // holds one already
        CMenu sub;
        ASSERT_TRUE(sub.CreatePopupMenu());
        sub.AppendMenu(MF_STRING, 7, "Seven");
        ASSERT_TRUE(menu.AppendMenu(MF_POPUP, &sub, "&Sub"));
        sub.Detach(); // the outer menu owns it now
        EXPECT_EQ(menu.GetMenuItemCount(), 1u);
        EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(0), 7u);
        EXPECT_EQ(CMenu::FromHandle(menu.GetSafeHmenu()), &menu);
        CMenu other;
        other.CreatePopupMenu();
        kept = other.Detach();
    }
    AfxDeleteTempObjects();
    // The owned menu and its submenu are gone; the detached one stays, and a temporary
    // wrapper of it does not destroy it.
    EXPECT_EQ(user::MenuTable::instance().count(), before + 1);
    CMenu* temporary = CMenu::FromHandle(kept);
    ASSERT_NE(temporary, nullptr);
    AfxDeleteTempObjects();
    EXPECT_TRUE(IsMenu(kept));
    DestroyMenu(kept);
}

class CommandWnd : public CWnd {
public:
    UINT chosen = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        chosen = LOWORD(wParam);
        return CWnd::OnCommand(wParam, lParam);
    }
};

TEST(MenuWrapper, TrackPopupMenuSendsTheChoiceToTheOwner) {
    HeadlessSession session;
    CommandWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                             nullptr, nullptr));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 5000, "Option...");
    menu.AppendMenu(MF_STRING, 5001, "Close");
    user::Desktop::instance().openMenu().setIdleStep([&] {
        session.screen().pressKey(VK_UP);
        session.screen().pressKey(VK_RETURN);
        return true;
    });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 100, 100, &wnd));
    user::Desktop::instance().openMenu().setIdleStep(nullptr);
    session.pump();
    EXPECT_EQ(wnd.chosen, 5001u);
    wnd.DestroyWindow();
}

} // namespace
