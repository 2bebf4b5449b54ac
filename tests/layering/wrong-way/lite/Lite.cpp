// The light clock: the window system directly, never the framework or the other program's code.
#include "platform/WinApi.h"
#include "platform/afx/Afx.h"
#include "shaped/RgnWnd.h"
