// The two options every installed program answers before it opens a display: --help prints the
// usage text the build gave it, --version its version, and the program ends with 0 at once.
// Whatever else is on the command line goes to WinMain unread, as it always did.
#pragma once

#include <cstdio>
#include <string>

namespace entry {

// The program's version: the product version of its version block when it has one (1, 5, 0, 0
// is "1.5"), else the build's.
std::string programVersion();
// When the first argument is --help or --version, write the answer to `out` and return true.
bool answerInformationOption(int argc, char** argv, std::FILE* out);

} // namespace entry
