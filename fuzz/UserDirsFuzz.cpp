// Fuzz target for reading the user's folders file (user-dirs.dirs), which the file dialog reads
// for its places: any input gives absolute, normalised paths without control characters, none
// of them the home folder, none twice, never more of them than the input has lines.
#include "platform/comdlg/file/internal/UserPlaces.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string home = "/home/kai";
    const auto folders = comdlg::parseUserDirs(text, home);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (folders.size() > lines)
        std::abort();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& path = folders[i];
        if (path.empty() || path.front() != '/' || path == home ||
            path.find("//") != std::string::npos || path.find("/./") != std::string::npos ||
            path.find("/../") != std::string::npos || (path.size() > 1 && path.back() == '/') ||
            std::any_of(path.begin(), path.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }) ||
            std::find(folders.begin() + static_cast<std::ptrdiff_t>(i) + 1, folders.end(), path) !=
                folders.end())
            std::abort();
    }
    return 0;
}
