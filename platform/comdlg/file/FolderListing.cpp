// Folder listings, their order and filters; see internal/FolderListing.h.
#include "platform/comdlg/file/internal/FolderListing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace comdlg {

namespace {

int lower(char c) {
    return std::tolower(static_cast<unsigned char>(c));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// -1, 0 or 1 as a sorts before, with or after b, case and leading zeros aside.
int naturalCompare(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && a[ie] == '0')
                ++ie;
            while (je < b.size() && b[je] == '0')
                ++je;
            std::size_t is = ie, js = je;
            while (ie < a.size() && isDigit(a[ie]))
                ++ie;
            while (je < b.size() && isDigit(b[je]))
                ++je;
            if (ie - is != je - js)
                return ie - is < je - js ? -1 : 1;
            for (; is < ie; ++is, ++js)
                if (a[is] != b[js])
                    return a[is] < b[js] ? -1 : 1;
            i = ie;
            j = je;
            continue;
        }
        if (lower(a[i]) != lower(b[j]))
            return lower(a[i]) < lower(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

std::string trimmed(const std::string& s) {
    std::size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    std::size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

} // namespace

bool naturalLess(const std::string& a, const std::string& b) {
    if (int c = naturalCompare(a, b); c != 0)
        return c < 0;
    return a < b; // equal but for case or zeros: a fixed order all the same
}

std::vector<FileFilter> parseFilter(const char* pairs) {
    std::vector<FileFilter> filters;
    if (!pairs)
        return filters;
    while (*pairs) {
        FileFilter filter;
        filter.description = pairs;
        pairs += filter.description.size() + 1;
        std::string patterns = pairs;
        if (patterns.empty())
            break; // a description without patterns ends the list
        pairs += patterns.size() + 1;
        std::size_t start = 0;
        while (start <= patterns.size()) {
            std::size_t end = patterns.find(';', start);
            if (end == std::string::npos)
                end = patterns.size();
            if (std::string p = trimmed(patterns.substr(start, end - start)); !p.empty())
                filter.patterns.push_back(p);
            start = end + 1;
        }
        if (!filter.patterns.empty())
            filters.push_back(std::move(filter));
    }
    return filters;
}

bool matchesAny(const std::string& name, const std::vector<std::string>& patterns) {
    if (patterns.empty())
        return true;
    for (const std::string& pattern : patterns) {
        if (pattern == "*.*" || pattern == "*")
            return true;
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_PERIOD) == 0)
            return true;
    }
    return false;
}

FolderListing listFolder(const std::string& folder, const std::vector<std::string>& patterns) {
    FolderListing listing;
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) {
        listing.readable = false;
        return listing;
    }
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.')
            continue; // ".", ".." and hidden entries
        const std::string path = prefix + name;
        FolderEntry entry;
        entry.name = name;
        struct stat target {};
        if (stat(path.c_str(), &target) != 0) {
            struct stat link {};
            if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
                continue; // gone while listing
            entry.kind = FolderEntry::Kind::BrokenLink;
        } else if (S_ISDIR(target.st_mode)) {
            entry.kind = FolderEntry::Kind::Folder;
            entry.unreadable = access(path.c_str(), R_OK | X_OK) != 0;
        }
        if (entry.kind != FolderEntry::Kind::Folder && !matchesAny(name, patterns))
            continue;
        listing.entries.push_back(std::move(entry));
    }
    closedir(dir);
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) {
                  const bool aFolder = a.kind == FolderEntry::Kind::Folder;
                  const bool bFolder = b.kind == FolderEntry::Kind::Folder;
                  if (aFolder != bFolder)
                      return aFolder;
                  return naturalLess(a.name, b.name);
              });
    return listing;
}

} // namespace comdlg
