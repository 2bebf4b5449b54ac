/*
 * Keeps one CHOOSECOLORA record for the life of the object: the constructor fills it, DoModal
 * hands it to ChooseColorA, and GetColor reads the choice from that same record.
 */
#include "platform/afx/CColorDialog.h"

namespace {

constexpr int CustomColours = 16;
constexpr COLORREF White = 0x00FFFFFF;

COLORREF* customColours() {
    static COLORREF colours[CustomColours] = {White, White, White, White, White, White,
                                              White, White, White, White, White, White,
                                              White, White, White, White};
    return colours;
}

} // namespace

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : m_cc{}, m_pParentWnd(pParentWnd) {
    m_cc.lStructSize = sizeof m_cc;
    m_cc.rgbResult = clrInit;
    // CC_RGBINIT is added to the caller's flags because the dialog ignores rgbResult as its
    // starting colour without it.
    m_cc.Flags = dwFlags | CC_RGBINIT;
    m_cc.lpCustColors = customColours();
}

INT_PTR CColorDialog::DoModal() {
    CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd);
    m_cc.hwndOwner = owner ? owner->m_hWnd : nullptr;
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
