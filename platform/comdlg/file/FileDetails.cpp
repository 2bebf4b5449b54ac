// Sizes and dates for the file dialog's columns; see internal/FileDetails.h.
#include "platform/comdlg/file/internal/FileDetails.h"

#include <array>
#include <cstdio>

namespace comdlg {

std::string sizeText(std::uint64_t bytes) {
    if (bytes < 1024)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    constexpr std::array<const char*, 6> Units = {"KB", "MB", "GB", "TB", "PB", "EB"};
    // Tenths of the unit, rounded, in integers: bytes * 10 would overflow above 1.8 EB, so the
    // unit is taken down step by step with the remainder kept for the rounding.
    std::size_t unit = 0;
    std::uint64_t whole = bytes / 1024, rest = bytes % 1024;
    while (whole >= 1024 && unit + 1 < Units.size()) {
        rest = whole % 1024;
        whole /= 1024;
        ++unit;
    }
    const std::uint64_t tenths = whole * 10 + (rest * 10 + 512) / 1024;
    char text[32];
    if (tenths < 1000) {
        std::snprintf(text, sizeof text, "%llu.%llu %s",
                      static_cast<unsigned long long>(tenths / 10),
                      static_cast<unsigned long long>(tenths % 10), Units[unit]);
        return text;
    }
    const std::uint64_t rounded = whole + (rest >= 512 ? 1 : 0);
    if (rounded >= 1024 && unit + 1 < Units.size()) // would read 1024 KB: 1.0 MB
        std::snprintf(text, sizeof text, "1.0 %s", Units[unit + 1]);
    else
        std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(rounded),
                      Units[unit]);
    return text;
}

std::string modifiedText(std::time_t when, std::time_t now) {
    constexpr std::array<const char*, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm at{}, today{};
    if (!localtime_r(&when, &at) || !localtime_r(&now, &today))
        return {};
    char text[48];
    const bool sameYear = at.tm_year == today.tm_year;
    if (sameYear && at.tm_yday == today.tm_yday)
        std::snprintf(text, sizeof text, "%02d:%02d", at.tm_hour, at.tm_min);
    else if (sameYear && when < now)
        std::snprintf(text, sizeof text, "%d %s", at.tm_mday, Months[at.tm_mon % 12]);
    else
        std::snprintf(text, sizeof text, "%d %s %lld", at.tm_mday, Months[at.tm_mon % 12],
                      static_cast<long long>(at.tm_year) + 1900);
    return text;
}

} // namespace comdlg
