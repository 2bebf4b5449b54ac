// The X primary selection, as the window system reaches it: a control offers the text the user
// has just selected, and reads the selection back for a middle-click paste. Without a display,
// or on one without a primary selection, nothing is offered and nothing comes back.
#pragma once

#include <optional>
#include <string>

namespace user {

// Offer `utf8` as the primary selection (an empty text gives it up).
void offerPrimarySelection(const std::string& utf8);
// The primary selection's text now, ours or another program's.
std::optional<std::string> primarySelection();

} // namespace user
