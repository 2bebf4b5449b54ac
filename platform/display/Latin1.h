// Text in ISO 8859-1, the encoding of the selections' STRING type, to and from UTF-8.
#pragma once

#include <string>

namespace display {

// Every character outside Latin-1, and every malformed UTF-8 sequence, becomes one '?'.
std::string utf8ToLatin1(const std::string& utf8);
std::string latin1ToUtf8(const std::string& latin1);

} // namespace display
