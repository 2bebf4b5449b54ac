// Window classes for framework windows, named after their attributes: the same style, cursor,
// background brush and icon give the same class, registered once. The class's procedure is
// AfxWndProc, which binds the window to the object CreateEx is making.
#pragma once

#include "platform/kernel/Types.h"

// The name of a registered class with these attributes ("Afx:<instance>:<style>:<cursor>:
// <brush>:<icon>" in hex); registers it when it is not registered yet. The text stays valid for
// the life of the process. Null when the class cannot be registered.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
