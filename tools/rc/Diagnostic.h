// The one kind of error the resource compiler reports: a message tied to a place in an input
// file. Everything that reads input throws it; main() prints "file:line: error: message" and
// exits non-zero, which stops the build.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

// A place in an input file: the file as it was named on the command line or in #include, and
// the 1-based line (0 when the whole file is meant).
struct SourcePlace {
    std::string file;
    int line = 0;
};

class CompileError : public std::runtime_error {
public:
    CompileError(SourcePlace place, const std::string& message)
        : std::runtime_error(message), m_place(std::move(place)) {}
    const SourcePlace& place() const { return m_place; }

private:
    SourcePlace m_place;
};

} // namespace rc
