// The desktop's own file chooser in place of ours: GetOpenFileNameA asks it first, and opens its
// own dialog only when the desktop has none to offer (Unavailable). The chooser is the desktop
// portal's (PortalChooser.h), modal to the owner's top-level window by the handle the display
// gives it; the owner chain is disabled meanwhile, as under a dialog of ours, and the window
// system goes on dispatching every message (timers, paint), so the windows behind stay alive
// and painted while the user chooses.
#pragma once

#include "platform/comdlg/file/internal/FolderListing.h"
#include "platform/kernel/Types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace comdlg {

struct DesktopChoice {
    enum class Outcome {
        Chosen,      // `path`, chosen with filter `filter` when the desktop said
        Cancelled,   // by the user, or the program is quitting (WM_QUIT, posted again)
        Unavailable, // no desktop chooser, or it failed: the caller shows its own dialog
    };
    Outcome outcome = Outcome::Unavailable;
    std::string path;
    std::optional<std::size_t> filter;
};

DesktopChoice chooseOnDesktop(HWND owner, const std::string& title,
                              const std::vector<FileFilter>& filters, std::size_t currentFilter);

} // namespace comdlg
