// The named constants a resource script may use in expressions without defining them: window,
// dialog and control styles, version-block flags, languages, and the standard command and
// control identifiers. Their values are those of the window system the programs are written for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rc {

std::optional<std::uint32_t> builtInConstant(std::string_view name);

} // namespace rc
