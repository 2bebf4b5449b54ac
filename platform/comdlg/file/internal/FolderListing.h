// What the file dialog shows of a folder: its entries, folders first and then files, each in
// the order of the user's locale with runs of digits by their value (NameCollation.h), hidden
// (dot) entries left out, files kept when a pattern of the chosen filter matches their name. A
// folder that cannot be read, or a link whose target is gone, is listed as what it is rather than
// failing the listing. Filters come from the NUL-separated pairs of a filter string. Start at
// listFolder.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace comdlg {

struct FolderEntry {
    enum class Kind { Folder, File, BrokenLink };
    std::string name;
    Kind kind = Kind::File;
    bool unreadable = false;  // a folder that may not be opened
    std::string path;         // the full path, for entries that are not in one folder (recent)
    std::uint64_t size = 0;   // bytes, of a file
    std::time_t modified = 0; // last change of the entry's target; 0 for a broken link
};

// The size and time of `path`'s target into `entry`, as listFolder fills them in.
void takeFacts(FolderEntry& entry, const struct stat& target);

struct FolderListing {
    bool readable = true; // false: the folder itself could not be read (entries empty)
    std::vector<FolderEntry> entries;
};

// The entries of `folder`; files only when they match one of `patterns` (all files when empty).
FolderListing listFolder(const std::string& folder, const std::vector<std::string>& patterns);

struct FileFilter {
    std::string description;
    std::vector<std::string> patterns; // "*.bmp", "*.*"...
};

// The pairs of a filter string: description NUL patterns NUL ..., ended by an empty string.
// Patterns are separated by ';' and trimmed; a pair without patterns is dropped.
std::vector<FileFilter> parseFilter(const char* pairs);
// Whether `name` matches one of the patterns, without regard to case. "*.*" matches every name,
// with or without a dot, as people mean it.
bool matchesAny(const std::string& name, const std::vector<std::string>& patterns);

} // namespace comdlg
