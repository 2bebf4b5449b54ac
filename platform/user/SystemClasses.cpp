// The table of the window system's own classes and the call that registers one on first use.
#include "platform/user/internal/SystemClasses.h"

#include "platform/user/Button.h"
#include "platform/user/Dialog.h"
#include "platform/user/Edit.h"
#include "platform/user/Static.h"
#include "platform/user/ToolTip.h"
#include "platform/user/UpDown.h"

#include <strings.h>

namespace user {

namespace {

struct SystemClass {
    const char* name;
    bool (*ensure)();
};

constexpr SystemClass systemClasses[] = {
    {WC_DIALOG, ensureDialogClass},     {WC_BUTTONA, ensureButtonClass},
    {WC_STATICA, ensureStaticClass},    {WC_EDITA, ensureEditClass},
    {UPDOWN_CLASSA, ensureUpDownClass}, {TOOLTIPS_CLASSA, ensureToolTipClass},
};

} // namespace

bool ensureSystemClass(LPCSTR className) {
    // A class atom (MAKEINTATOM) is no name of ours.
    if (!className || reinterpret_cast<std::uintptr_t>(className) < 0x10000)
        return false;
    for (const SystemClass& c : systemClasses)
        if (strcasecmp(className, c.name) == 0)
            return c.ensure();
    return false;
}

} // namespace user
