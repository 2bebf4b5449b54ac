// A sub-folder of the window system is the window system: it may use GDI's internals but not the
// framework.
#include "platform/afx/CWnd.h"
#include "platform/gdi/internal/Thing.h"
