// The local files named by a text/uri-list, the form in which drag sources offer dropped files:
// one URI a line, lines ending in CRLF (a bare LF is taken too), lines starting with '#' are
// comments.
//
// A URI names a local file when its scheme is "file" (any case) and its host is empty,
// "localhost" or this machine's host name (any case): file:///p, file://localhost/p,
// file://<host>/p, and the short form file:/p. Its path is percent-decoded to bytes, which are
// the file's name as UTF-8; a query or fragment is not part of it. Any other URI (http:, a file
// of another host, a malformed escape, an encoded zero byte, a relative path) names no local
// file and is left out, as is one holding a control character; unescaped spaces and other
// bytes are taken as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace display {

// The absolute paths of the local files in `uriList`, in order. `hostName` is this machine's.
std::vector<std::string> localPathsOfUriList(std::string_view uriList, std::string_view hostName);

// One URI's path, or an empty string when it names no local file.
std::string localPathOfUri(std::string_view uri, std::string_view hostName);

} // namespace display
