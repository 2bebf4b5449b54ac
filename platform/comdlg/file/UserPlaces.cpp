// The file dialog's places; see internal/UserPlaces.h.
#include "platform/comdlg/file/internal/UserPlaces.h"

#include "platform/comdlg/file/internal/TypedPath.h"
#include "platform/display/UriList.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>

namespace comdlg {

namespace {

constexpr std::size_t MostBytesRead = 64 * 1024;
// A list of recent files grows with every file opened on the desktop; past this much only its
// start is read (a bookmark cut off there is left out).
constexpr std::size_t MostRecentBytesRead = 4 * 1024 * 1024;
// Counted before recentPictures checks that the files still exist, so fewer may be shown.
constexpr std::size_t MostRecentPictures = 20;
// In bytes, tested before the path is normalised; a longer one is skipped, not cut.
constexpr std::size_t LongestPath = 4096;

bool isKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The lines of a file, each without its '\n'; a last line need not end with one.
std::vector<std::string> linesOf(const std::string& content) {
    std::vector<std::string> lines;
    // Stopping at the size means a final '\n' adds no empty line, while empty lines in between are
    // kept: "a\n\nb\n" gives "a", "" and "b".
    for (std::size_t start = 0; start < content.size();) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be looked
// up does not.
bool isFolder(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The first `most` bytes of a regular file; nothing for anything else. The file is opened
// without waiting, so a FIFO or a device put in a file's place cannot hold the dialog up.
std::string readStart(const std::string& path, std::size_t most) {
    std::string content;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return content;
    struct stat s {};
    // The type is asked of the open descriptor, not of the path, so the file checked is the file
    // read even if the path is replaced meanwhile.
    if (fstat(fd, &s) == 0 && S_ISREG(s.st_mode)) {
        // The buffer takes its full size first, so that read can write straight into it, and is
        // cut to what arrived afterwards.
        content.resize(most);
        std::size_t got = 0;
        while (got < most) {
            const ssize_t n = ::read(fd, content.data() + got, most - got);
            if (n < 0 && errno == EINTR)
                continue;
            // End of file or a real error ends the reading; what was read before it is still
            // returned.
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        content.resize(got);
    }
    ::close(fd);
    return content;
}

std::string thisHost() {
    char name[256] = {};
    // The last byte is held back from gethostname and stays 0, so the name is terminated even when
    // it was cut short. On failure the name is empty.
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

bool isFile(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 && S_ISREG(s.st_mode);
}

// The text of an XML attribute value with its five named entities and character references
// replaced; nullopt for a malformed reference.
std::optional<std::string> xmlText(const std::string& raw) {
    static const std::pair<const char*, char> named[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        const std::size_t end = raw.find(';', i);
        // The ';' must come within 10 characters of the '&', which leaves at most 9 for the name;
        // a stray '&' makes the whole value malformed.
        if (end == std::string::npos || end - i > 10)
            return std::nullopt;
        const std::string name = raw.substr(i + 1, end - i - 1);
        // Continues after the ';', so replaced text is not read again: "&amp;lt;" becomes "&lt;"
        // and not "<".
        i = end;
        bool found = false;
        for (const auto& [entity, c] : named)
            if (name == entity) {
                out += c;
                found = true;
            }
        if (found)
            continue;
        if (name.size() < 2 || name[0] != '#')
            return std::nullopt;
        const bool hex = name[1] == 'x' || name[1] == 'X';
        char* stop = nullptr;
        // "#x41" and "#65" both give 'A'. Digits followed by anything else leave `stop` short of
        // the end, and "#x" with no digits gives 0; both are refused below.
        const long code = std::strtol(name.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
        // Only ASCII is expected in a URI; anything else makes no path of ours.
        if (*stop || code <= 0 || code >= 0x80)
            return std::nullopt;
        out += static_cast<char>(code);
    }
    return out;
}

// The value of attribute `name` in the start tag `tag`, nullopt when it has none.
std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    std::size_t at = 0;
    while ((at = tag.find(name + "=", at)) != std::string::npos) {
        // White space must come before the name, or looking for "href" would also find the end of
        // a longer name such as "xhref".
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        // Moves on before the match is judged, so a rejected one is not found again.
        at += name.size() + 1;
        if (!starts || at >= tag.size() || (tag[at] != '"' && tag[at] != '\''))
            continue;
        // The value ends at the same kind of quote that opened it; the other kind may stand
        // inside.
        const std::size_t end = tag.find(tag[at], at + 1);
        if (end == std::string::npos)
            return std::nullopt;
        return xmlText(tag.substr(at + 1, end - at - 1));
    }
    return std::nullopt;
}

bool endsWithBmp(const std::string& path) {
    if (path.size() < 4)
        return false;
    // A lowered copy, so ".BMP" counts as well. The cast to unsigned char matters because tolower
    // is undefined for negative values other than EOF.
    std::string end = path.substr(path.size() - 4);
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".bmp";
}

} // namespace

// Each line is a URI, then optionally a space and a label that may itself hold spaces. Lines that
// give no local path are skipped, the others keep the file's order, and repeats are left for
// userPlaces to drop.
std::vector<UserPlace> parseBookmarks(const std::string& content, const std::string& hostName) {
    std::vector<UserPlace> places;
    for (std::string line : linesOf(content)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t space = line.find(' ');
        // Without a space this takes the whole line, since npos as a length means up to the end.
        const std::string uri = line.substr(0, space);
        std::string label = space == std::string::npos ? "" : line.substr(space + 1);
        std::string path = display::localPathOfUri(uri, hostName);
        if (path.empty() || path.size() > LongestPath)
            continue;
        path = normalisedPath(path);
        // A label with a control character is dropped whole, and the folder's own name stands in
        // for it.
        if (std::any_of(label.begin(), label.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            label.clear();
        places.push_back({label.empty() ? lastStep(path) : label, path});
    }
    return places;
}

// Searches the text for start tags rather than parsing the XML. Entries are collected first, then
// sorted newest first, and only then stripped of repeats and cut to `most`, so the limit drops the
// oldest.
std::vector<std::string> parseRecentPictures(const std::string& content,
                                             const std::string& hostName, std::size_t most) {
    struct Recent {
        std::string when; // ISO 8601 in UTC: ordered as text
        std::string path;
    };
    std::vector<Recent> found;
    std::size_t at = 0;
    while ((at = content.find("<bookmark", at)) != std::string::npos) {
        const std::size_t tagEnd = content.find('>', at);
        if (tagEnd == std::string::npos)
            break;
        const std::string tag = content.substr(at, tagEnd - at);
        std::size_t close = content.find("</bookmark>", tagEnd);
        const std::size_t next = content.find("<bookmark", tagEnd);
        if (tag.back() == '/' || (next != std::string::npos && next < close))
            close = tagEnd; // an empty element: no body
        else if (close == std::string::npos)
            break; // cut off where the read stopped
        const std::string body = content.substr(tagEnd, close - tagEnd);
        // Set before any of the `continue`s below, so that each pass starts beyond the tag just
        // seen and the loop ends.
        at = tagEnd;
        if (tag.size() < 10 || !std::isspace(static_cast<unsigned char>(tag[9])))
            continue; // <bookmarks>, or another element
        const std::optional<std::string> href = attribute(tag, "href");
        if (!href)
            continue;
        const std::string path = display::localPathOfUri(*href, hostName);
        const bool bmpType = body.find("type=\"image/bmp\"") != std::string::npos ||
                             body.find("type=\"image/x-bmp\"") != std::string::npos ||
                             body.find("type=\"image/x-ms-bmp\"") != std::string::npos;
        if (path.empty() || path.size() > LongestPath || (!bmpType && !endsWithBmp(path)))
            continue;
        std::string when = attribute(tag, "visited").value_or("");
        const std::string modified = attribute(tag, "modified").value_or("");
        // The later of the two times counts. A missing or malformed one is "", which sorts before
        // any date.
        if (modified > when)
            when = modified;
        found.push_back({when, path});
    }
    // Entries with equal times keep the order they have in the file.
    std::stable_sort(found.begin(), found.end(),
                     [](const Recent& a, const Recent& b) { return a.when > b.when; });
    std::vector<std::string> paths;
    for (const Recent& r : found) {
        if (paths.size() == most)
            break;
        // The list is sorted by now, so the first appearance of a path is its newest.
        if (std::find(paths.begin(), paths.end(), r.path) == paths.end())
            paths.push_back(r.path);
    }
    return paths;
}

// With home "/home/u", the line XDG_MUSIC_DIR="$HOME/Music" gives "/home/u/Music". A line that
// does not fit the form is skipped, and the rest keep the file's order.
std::vector<std::string> parseUserDirs(const std::string& content, const std::string& home) {
    std::vector<std::string> folders;
    for (std::string line : linesOf(content)) {
        // KEY="value", KEY starting with XDG_ and ending with _DIR.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        // "XDG_" and "_DIR" take 8 characters, so 9 asks for at least one between them and keeps
        // the two from overlapping, as they would in "XDG_DIR".
        if (key.size() < 9 || key.rfind("XDG_", 0) != 0 ||
            key.compare(key.size() - 4, 4, "_DIR") != 0 ||
            !std::all_of(key.begin(), key.end(), isKeyChar))
            continue;
        std::string value = line.substr(equals + 1);
        // The length test comes first because a lone quote would pass as both the opening and the
        // closing one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        // Shell escapes and expansions are not carried out here, so a value that holds any is
        // skipped rather than misread. The search starts at 5 to pass over the '$' of a leading
        // "$HOME"; a second '$' is still refused.
        if (value.size() > LongestPath ||
            value.find_first_of("\"\\`$", value.rfind("$HOME", 0) == 0 ? 5 : 0) !=
                std::string::npos ||
            std::any_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            continue;
        std::string path;
        // What follows "$HOME" must be nothing or a slash, so "$HOMEWORK" is not taken for the
        // home folder plus "WORK".
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
            path = home + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            path = value;
        else
            continue;
        path = normalisedPath(path);
        // A folder that is home itself is left out, since userPlaces lists home on its own. Both
        // sides are normalised so that "$HOME/" is recognised too.
        if (path == normalisedPath(home) ||
            std::find(folders.begin(), folders.end(), path) != folders.end())
            continue;
        folders.push_back(path);
    }
    return folders;
}

// Home comes first, then the user's named folders, then the bookmarks. The order decides the
// labels as well: a bookmark for a folder already listed is dropped along with its label.
std::vector<UserPlace> userPlaces(const std::string& home, const std::string& configHome) {
    std::vector<UserPlace> places;
    auto add = [&places](const std::string& label, const std::string& path) {
        // Paths are compared as text, so they must arrive normalised, as those from both parsers
        // do. Two paths that reach one folder through a link stay separate places.
        if (isFolder(path) && std::none_of(places.begin(), places.end(),
                                           [&path](const UserPlace& p) { return p.path == path; }))
            places.push_back({label, path});
    };
    add("Home", normalisedPath(home));
    for (const std::string& folder :
         parseUserDirs(readStart(configHome + "/user-dirs.dirs", MostBytesRead), home))
        add(lastStep(folder), folder);
    for (const UserPlace& bookmark :
         parseBookmarks(readStart(configHome + "/gtk-3.0/bookmarks", MostBytesRead), thisHost()))
        add(bookmark.label, bookmark.path);
    return places;
}

// Files that are gone are dropped after the limit was applied, and older entries do not take their
// places. The order stays newest first.
std::vector<std::string> recentPictures(const std::string& dataHome) {
    std::vector<std::string> pictures;
    for (const std::string& path :
         parseRecentPictures(readStart(dataHome + "/recently-used.xbel", MostRecentBytesRead),
                             thisHost(), MostRecentPictures))
        if (isFile(path))
            pictures.push_back(path);
    return pictures;
}

// The result is never empty and always absolute: a HOME that is unset or relative is passed over
// for the password database, and "/" is the last resort.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return home;
    // The entry lies in storage that the C library may reuse at the next lookup; returning a
    // std::string copies the folder out at once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return "/";
}

// A relative or empty XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask. `home`
// should be absolute, as homeFolder returns it, because it goes into the fallback unchanged.
std::string configFolder(const std::string& home) {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return config;
    return home + "/.config";
}

// Follows the same rule as configFolder: with home "/home/u" and no absolute XDG_DATA_HOME it
// gives "/home/u/.local/share", where recentPictures looks for its list.
std::string dataFolder(const std::string& home) {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    return home + "/.local/share";
}

} // namespace comdlg
