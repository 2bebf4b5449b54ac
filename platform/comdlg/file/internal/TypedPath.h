// What the file dialog's name field means: a name in the current folder, a path relative to it,
// an absolute path, or the home folder as "~" and "~/...". The result is absolute, with "." and
// ".." steps and repeated slashes taken out as the user reads them (lexically, as a shell's cd
// does).
#pragma once

#include <string>

namespace comdlg {

// The absolute path `typed` names from `folder` (absolute) with `home` as "~".
std::string resolveTypedPath(const std::string& typed, const std::string& folder,
                             const std::string& home);
// `path` without "." and "..", repeated or trailing slashes; "/" for the root.
std::string normalisedPath(const std::string& path);
// The folder above `path` ("/" stays "/").
std::string parentFolder(const std::string& path);
// The last step of `path` ("" for "/").
std::string lastStep(const std::string& path);
// Where `step` of a path starts, where its extension starts (after the dot, at the end when
// it has none): the offsets the open-file call returns.
struct PathOffsets {
    std::size_t name = 0;
    std::size_t extension = 0;
};
PathOffsets offsetsOf(const std::string& path);

} // namespace comdlg
