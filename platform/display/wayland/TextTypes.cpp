// Text types of the Wayland selections (TextTypes.h).
#include "platform/display/wayland/TextTypes.h"

#include "platform/display/Latin1.h"

#include <algorithm>

namespace display::wayland {

namespace {

// The one type whose bytes are converted; text under every other name passes through unchanged,
// both ways.
constexpr std::string_view Latin1Type = "STRING";
// Best first.
constexpr std::string_view ReadTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                          Latin1Type};

} // namespace

std::string textAs(std::string_view type, const std::string& utf8) {
    return type == Latin1Type ? utf8ToLatin1(utf8) : utf8;
}

std::optional<std::string> textTypeToRead(std::span<const std::string> offered) {
    // Our order decides, not the other client's: offered STRING then UTF8_STRING, this returns
    // UTF8_STRING.
    for (std::string_view type : ReadTypes)
        if (std::find(offered.begin(), offered.end(), type) != offered.end())
            return std::string(type);
    return std::nullopt;
}

std::string textFrom(std::string_view type, const std::string& bytes) {
    // For STRING the length can grow: the single byte E9 (é) becomes the two bytes C3 A9.
    return type == Latin1Type ? latin1ToUtf8(bytes) : bytes;
}

} // namespace display::wayland
