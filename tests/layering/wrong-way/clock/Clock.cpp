// A program: the program headers only.
#include "platform/afx/CWnd.h"
#include "platform/crt/Crt.h"
#include "platform/crt/Time.h"
#include "platform/user/internal/Desktop.h"
