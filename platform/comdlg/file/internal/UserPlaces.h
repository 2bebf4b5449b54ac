// The places the file dialog offers besides the folders: the home folder and the user's own
// folders (desktop, documents, downloads, music, pictures, videos...) as named in
// ~/.config/user-dirs.dirs, where they exist. That file is outside input: lines are taken only
// in the form KEY="$HOME/path" or KEY="/path", other lines, expansions and escapes are ignored.
#pragma once

#include <string>
#include <vector>

namespace comdlg {

struct UserPlace {
    std::string label; // what the list shows: "Home", or the folder's own name
    std::string path;  // absolute
};

// The XDG user folders named in `content` (a user-dirs.dirs text), in the file's order, each
// absolute; "$HOME" stands for `home`. Folders equal to home are left out (that is how the file
// says a folder is not used).
std::vector<std::string> parseUserDirs(const std::string& content, const std::string& home);

// Home and the user folders that exist; `configHome` is where user-dirs.dirs is.
std::vector<UserPlace> userPlaces(const std::string& home, const std::string& configHome);

// The user's home folder ($HOME, else the password database, else "/").
std::string homeFolder();
// $XDG_CONFIG_HOME when it is absolute, else home/.config.
std::string configFolder(const std::string& home);

} // namespace comdlg
