// The file dialog's places; see internal/UserPlaces.h.
#include "platform/comdlg/file/internal/UserPlaces.h"

#include "platform/comdlg/file/internal/TypedPath.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace comdlg {

namespace {

constexpr std::size_t MostBytesRead = 64 * 1024;
constexpr std::size_t LongestPath = 4096;

bool isKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isFolder(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

} // namespace

std::vector<std::string> parseUserDirs(const std::string& content, const std::string& home) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        // KEY="value", KEY starting with XDG_ and ending with _DIR.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        if (key.size() < 9 || key.rfind("XDG_", 0) != 0 ||
            key.compare(key.size() - 4, 4, "_DIR") != 0 ||
            !std::all_of(key.begin(), key.end(), isKeyChar))
            continue;
        std::string value = line.substr(equals + 1);
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        if (value.size() > LongestPath ||
            value.find_first_of("\"\\`$", value.rfind("$HOME", 0) == 0 ? 5 : 0) !=
                std::string::npos ||
            std::any_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            continue;
        std::string path;
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            path = home + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            path = value;
        else
            continue;
        path = normalisedPath(path);
        if (path == normalisedPath(home) ||
            std::find(folders.begin(), folders.end(), path) != folders.end())
            continue;
        folders.push_back(path);
    }
    return folders;
}

std::vector<UserPlace> userPlaces(const std::string& home, const std::string& configHome) {
    std::vector<UserPlace> places;
    if (isFolder(home))
        places.push_back({"Home", normalisedPath(home)});
    std::ifstream file(configHome + "/user-dirs.dirs", std::ios::binary);
    std::string content;
    if (file) {
        content.resize(MostBytesRead);
        file.read(content.data(), static_cast<std::streamsize>(content.size()));
        content.resize(static_cast<std::size_t>(file.gcount()));
    }
    for (const std::string& folder : parseUserDirs(content, home))
        if (isFolder(folder))
            places.push_back({lastStep(folder), folder});
    return places;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return "/";
}

std::string configFolder(const std::string& home) {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return config;
    return home + "/.config";
}

} // namespace comdlg
