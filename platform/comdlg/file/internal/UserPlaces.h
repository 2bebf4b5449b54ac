// The places the file dialog offers besides the folders: the home folder, the user's own
// folders (desktop, documents, downloads, music, pictures, videos...) as named in
// ~/.config/user-dirs.dirs, the folders bookmarked in the desktop's file manager
// ($XDG_CONFIG_HOME/gtk-3.0/bookmarks), where they exist; and the pictures (BMP files) the user
// opened lately, from the desktop's list of recent files ($XDG_DATA_HOME/recently-used.xbel).
// All three files are outside input, read at most so far and taken with care: user-dirs lines
// only in the form KEY="$HOME/path" or KEY="/path", without expansions or escapes; bookmarks
// only as local file: URIs; recent files only as local file: URIs of files that exist.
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

// The bookmarks of a gtk-3.0/bookmarks text: one "URI[ label]" a line; local file: URIs only,
// percent-decoded, labelled by their label or else the folder's own name. `hostName` is this
// machine's (a file: URI may name it).
std::vector<UserPlace> parseBookmarks(const std::string& content, const std::string& hostName);

// The local files of a recently-used.xbel text that are BMP pictures (by their MIME type or
// their name), the most recently used first, at most `most`.
std::vector<std::string> parseRecentPictures(const std::string& content,
                                             const std::string& hostName, std::size_t most);

// Home, the user folders and the bookmarked folders that exist, each folder once; `configHome`
// is where user-dirs.dirs and gtk-3.0/bookmarks are.
std::vector<UserPlace> userPlaces(const std::string& home, const std::string& configHome);
// The recent pictures that exist; `dataHome` is where recently-used.xbel is.
std::vector<std::string> recentPictures(const std::string& dataHome);

// The user's home folder ($HOME, else the password database, else "/").
std::string homeFolder();
// $XDG_CONFIG_HOME when it is absolute, else home/.config.
std::string configFolder(const std::string& home);
// $XDG_DATA_HOME when it is absolute, else home/.local/share.
std::string dataFolder(const std::string& home);

} // namespace comdlg
