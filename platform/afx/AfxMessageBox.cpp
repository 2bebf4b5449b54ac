#include "platform/afx/AfxMessageBox.h"

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/user/StringResource.h"

#include <string>

namespace {

// Room for the longest string of the framework's tables, in UTF-8.
constexpr int StringSize = 512;

CString loadString(UINT id) {
    char text[StringSize] = "";
    if (::LoadStringA(AfxGetInstanceHandle(), id, text, sizeof text) <= 0)
        text[0] = '\0';
    return text;
}

} // namespace

int AfxMessageBox(LPCSTR text, UINT type) {
    CWnd* owner = CWnd::GetSafeOwner(nullptr);
    LPCSTR caption = AfxGetAppName();
    return ::MessageBoxA(owner ? owner->m_hWnd : nullptr, text, caption ? caption : "", type);
}

int AfxMessageBox(UINT idPrompt, UINT type) {
    return AfxMessageBox(loadString(idPrompt), type);
}

void AfxFormatString2(CString& result, UINT id, LPCSTR s1, LPCSTR s2) {
    const std::string format = loadString(id).str();
    // One pass from left to right, so inserted text is not scanned again: "%1-%2" with s1 "%2" and
    // s2 "x" gives "%2-x".
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() &&
            (format[i + 1] == '1' || format[i + 1] == '2')) {
            text += format[i + 1] == '1' ? s1 : s2;
            ++i;
        } else {
            text += format[i];
        }
    }
    // Assigned last, so s1 or s2 may point into the old text of result.
    result = text.c_str();
}
