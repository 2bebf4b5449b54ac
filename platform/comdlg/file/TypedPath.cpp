// The file dialog's typed paths; see internal/TypedPath.h.
#include "platform/comdlg/file/internal/TypedPath.h"

#include <vector>

namespace comdlg {

// Works on the text alone, so ".." after a symbolic link drops the link's name. The result starts
// with "/" and has no trailing slash unless it is the root: "a//b/./../c" gives "/a/c".
std::string normalisedPath(const std::string& path) {
    std::vector<std::string> steps;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string step = path.substr(start, end - start);
        if (step == "..") {
            // At the root ".." has nothing to remove: "/../a" gives "/a".
            if (!steps.empty())
                steps.pop_back();
        } else if (!step.empty() && step != ".") {
            steps.push_back(std::move(step));
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& step : steps)
        result += "/" + step;
    return result.empty() ? "/" : result;
}

std::string resolveTypedPath(const std::string& typed, const std::string& folder,
                             const std::string& home) {
    if (typed == "~")
        return normalisedPath(home);
    // Only the user's own "~" is expanded; "~bob" is taken as a name in `folder`. substr(1) keeps
    // the slash that joins home and the rest.
    if (typed.rfind("~/", 0) == 0)
        return normalisedPath(home + typed.substr(1));
    if (!typed.empty() && typed[0] == '/')
        return normalisedPath(typed);
    return normalisedPath(folder + "/" + typed);
}

std::string parentFolder(const std::string& path) {
    const std::string normal = normalisedPath(path);
    const std::size_t slash = normal.rfind('/');
    // "/a" and "/" both have "/" as parent.
    return slash == 0 || slash == std::string::npos ? "/" : normal.substr(0, slash);
}

std::string lastStep(const std::string& path) {
    const std::string normal = normalisedPath(path);
    return normal.substr(normal.rfind('/') + 1);
}

PathOffsets offsetsOf(const std::string& path) {
    PathOffsets offsets;
    const std::size_t slash = path.rfind('/');
    offsets.name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot in a folder's name or at the start of the file's name begins no extension.
    // "/a/pic.bmp" gives name 3 and extension 7; "/a.b/c" gives extension 6, its length.
    offsets.extension = dot == std::string::npos || dot < offsets.name || dot == offsets.name
                            ? path.size()
                            : dot + 1;
    return offsets;
}

} // namespace comdlg
