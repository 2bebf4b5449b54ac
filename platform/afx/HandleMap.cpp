/*
 * Empties the temporary object maps of CWnd, CDC, CGdiObject and CMenu in turn, through each
 * class's static DeleteTempMap.
 */
#include "platform/afx/internal/HandleMap.h"

#include "platform/afx/CDC.h"
#include "platform/afx/CGdiObject.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWnd.h"

void AfxDeleteTempObjects() {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
}
