// Reading text/uri-list for dropped files: splitting lines, telling local file URIs from the
// rest, percent-decoding their paths. Start at localPathsOfUriList.
#include "platform/display/UriList.h"

#include <algorithm>
#include <cctype>

namespace display {

namespace {

constexpr std::string_view FileScheme = "file:";
constexpr std::string_view LocalHost = "localhost";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes `encoded` stands for; false for a broken escape or an encoded zero byte.
bool percentDecode(std::string_view encoded, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            out += encoded[i];
            continue;
        }
        if (i + 2 >= encoded.size())
            return false;
        const int high = hexValue(encoded[i + 1]);
        const int low = hexValue(encoded[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

} // namespace

std::string localPathOfUri(std::string_view uri, std::string_view hostName) {
    // Control characters are never part of a URI; raw spaces and other bytes, which careless
    // sources leave unescaped, are taken as they are.
    if (std::any_of(uri.begin(), uri.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        }))
        return {};
    if (uri.size() < FileScheme.size() ||
        !equalsIgnoringCase(uri.substr(0, FileScheme.size()), FileScheme))
        return {};
    std::string_view rest = uri.substr(FileScheme.size());
    rest = rest.substr(0, std::min(rest.find('?'), rest.find('#')));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return {};
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !equalsIgnoringCase(host, LocalHost) &&
            (hostName.empty() || !equalsIgnoringCase(host, hostName)))
            return {};
        rest.remove_prefix(slash);
    }
    if (!rest.starts_with('/'))
        return {};
    std::string path;
    if (!percentDecode(rest, path))
        return {};
    return path;
}

std::vector<std::string> localPathsOfUriList(std::string_view uriList, std::string_view hostName) {
    std::vector<std::string> paths;
    while (!uriList.empty()) {
        const std::size_t end = uriList.find('\n');
        std::string_view line = uriList.substr(0, end);
        uriList = end == std::string_view::npos ? std::string_view{} : uriList.substr(end + 1);
        // Some sources end the list with a zero byte; a line ends at its CR.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (std::string path = localPathOfUri(line, hostName); !path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

} // namespace display
