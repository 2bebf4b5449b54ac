// Folder listings, their order and filters; see internal/FolderListing.h.
#include "platform/comdlg/file/internal/FolderListing.h"

#include "platform/comdlg/file/internal/NameCollation.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace comdlg {

namespace {

// A string of nothing but spaces and tabs comes back empty, which parseFilter relies on to drop
// blank patterns.
std::string trimmed(const std::string& s) {
    std::size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    std::size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

} // namespace

// Leaves the entry's kind alone, so the caller sets it. Anything but a regular file gets size 0,
// as st_size is no content length for a folder or device.
void takeFacts(FolderEntry& entry, const struct stat& target) {
    entry.size = S_ISREG(target.st_mode) ? static_cast<std::uint64_t>(target.st_size) : 0;
    entry.modified = target.st_mtime;
}

// The input is a run of zero-terminated strings, description then patterns, closed by an empty
// string; no length is passed, so that closing string is what stops the reading. "Pictures\0*.bmp;
// *.png\0\0" gives one filter with the patterns "*.bmp" and "*.png".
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
        // The last piece sets start to size + 1, which ends the loop. After a trailing ';' start
        // equals size, where substr is still valid and gives an empty piece that is dropped.
        while (start <= patterns.size()) {
            std::size_t end = patterns.find(';', start);
            if (end == std::string::npos)
                end = patterns.size();
            if (std::string p = trimmed(patterns.substr(start, end - start)); !p.empty())
                filter.patterns.push_back(p);
            start = end + 1;
        }
        // Pairs with only blank patterns are left out, so positions in the result count the kept
        // filters.
        if (!filter.patterns.empty())
            filters.push_back(std::move(filter));
    }
    return filters;
}

bool matchesAny(const std::string& name, const std::vector<std::string>& patterns) {
    if (patterns.empty())
        return true;
    for (const std::string& pattern : patterns) {
        // fnmatch would demand a dot for "*.*" and miss a name like "README", so it is taken here
        // as every name.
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
        // stat follows links, so a link to a folder is listed and entered as a folder.
        if (stat(path.c_str(), &target) != 0) {
            struct stat link {};
            if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
                continue; // gone while listing
            entry.kind = FolderEntry::Kind::BrokenLink;
        } else {
            takeFacts(entry, target);
            if (S_ISDIR(target.st_mode)) {
                entry.kind = FolderEntry::Kind::Folder;
                // Reading lists the names and search permission reaches what is behind them; a
                // folder lacking either is marked.
                entry.unreadable = access(path.c_str(), R_OK | X_OK) != 0;
            }
        }
        // Folders skip the patterns so that the user can still walk through them; broken links
        // must match like files.
        if (entry.kind != FolderEntry::Kind::Folder && !matchesAny(name, patterns))
            continue;
        listing.entries.push_back(std::move(entry));
    }
    closedir(dir);
    // Built once for the whole sort, since constructing it reads the environment and may load a
    // locale.
    const NameCollation collation;
    std::sort(listing.entries.begin(), listing.entries.end(),
              [&collation](const FolderEntry& a, const FolderEntry& b) {
                  const bool aFolder = a.kind == FolderEntry::Kind::Folder;
                  const bool bFolder = b.kind == FolderEntry::Kind::Folder;
                  if (aFolder != bFolder)
                      return aFolder;
                  return collation.less(a.name, b.name);
              });
    return listing;
}

} // namespace comdlg
