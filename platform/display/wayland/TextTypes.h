// The types under which text goes through Wayland selections: those we offer our text as, the
// one we read another client's text in, and the conversions of each. They are X11's names as
// much as MIME types, since the compositor's XWayland bridge passes them on as they are.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace display::wayland {

// Offered, in this order: UTF-8 under three names (TEXT answered as UTF-8, as on X11), and
// STRING, Latin-1 with '?' for every other character.
inline constexpr std::string_view OfferedTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING",
                                                        "TEXT", "STRING"};

// The bytes our `utf8` text is sent as for `type`, one of OfferedTextTypes.
std::string textAs(std::string_view type, const std::string& utf8);

// Of the types another client offers, the one its text is best read in: UTF-8 under either
// name, then plain text (taken as UTF-8, the window system repairing what is not), then
// Latin-1; none when it offers no text.
std::optional<std::string> textTypeToRead(std::span<const std::string> offered);

// The text read as `type` (textTypeToRead's) as UTF-8.
std::string textFrom(std::string_view type, const std::string& bytes);

} // namespace display::wayland
