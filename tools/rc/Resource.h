// One compiled resource: its type and name (each a 16-bit number or an upper-case string), its
// language, and its bytes in the binary format of its type.
#pragma once

#include "tools/rc/Diagnostic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

// The numbered resource types.
inline constexpr std::uint16_t TypeIcon = 3;
inline constexpr std::uint16_t TypeMenu = 4;
inline constexpr std::uint16_t TypeDialog = 5;
inline constexpr std::uint16_t TypeString = 6;
inline constexpr std::uint16_t TypeGroupIcon = 14;
inline constexpr std::uint16_t TypeVersion = 16;

struct ResourceId {
    std::uint16_t number = 0; // when `name` is empty
    std::string name;         // upper case, as named resources are looked up
    bool operator==(const ResourceId&) const = default;
    std::string describe() const { return name.empty() ? std::to_string(number) : name; }
};

struct Resource {
    ResourceId type;
    ResourceId name;
    std::uint16_t language = 0;
    std::vector<std::uint8_t> bytes;
    SourcePlace place;
};

// A resource of a numbered type, in the current language (filled in when it is added).
inline Resource makeResource(std::uint16_t type, ResourceId name, std::vector<std::uint8_t> bytes,
                             SourcePlace place) {
    Resource r;
    r.type.number = type;
    r.name = std::move(name);
    r.bytes = std::move(bytes);
    r.place = std::move(place);
    return r;
}

} // namespace rc
