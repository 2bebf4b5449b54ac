// Fuzz target for reading a text/uri-list, the data a drag source hands over: any input gives
// absolute paths without zero bytes, never more of them than the input has lines.
#include "platform/display/UriList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto paths = display::localPathsOfUriList(text, "desk7");
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (paths.size() > lines)
        std::abort();
    for (const std::string& path : paths)
        if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
            std::abort();
    return 0;
}
