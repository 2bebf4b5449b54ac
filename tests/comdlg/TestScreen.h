// The screen the common dialogs are tested on: 1024 by 768 at 96 DPI, grown with the DPI so
// that a dialog has the same room at every scale.
#pragma once

#include "platform/display/Backend.h"

namespace comdlg_testing {

inline display::ScreenFacts screenAt(int dpi) {
    display::ScreenFacts facts;
    facts.width = 1024 * dpi / 96;
    facts.height = 768 * dpi / 96;
    facts.workArea = {0, 0, facts.width, facts.height};
    facts.dpi = dpi;
    return facts;
}

} // namespace comdlg_testing
