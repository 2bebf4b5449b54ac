/*
 * Keeps a private map of names and values, filled from the process environment the first time
 * either function needs it; later changes to the process environment are not seen. _putenv splits
 * its text at the first '=' and stores, replaces or erases one entry, and getenv hands out a
 * pointer into the same map. Both look names up through one comparator, which decides what counts
 * as the same name.
 */
#include "platform/crt/Environment.h"

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>

namespace crt {
namespace {

// is_transparent lets find take a string_view, so a lookup builds no std::string.
struct CaseInsensitiveLess {
    using is_transparent = void;
    static char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
    bool operator()(std::string_view a, std::string_view b) const {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i) {
            const char x = lower(a[i]), y = lower(b[i]);
            // Bytes compare as unsigned, so non-ASCII ones sort after ASCII whether or not char is
            // signed.
            if (x != y)
                return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        }
        return a.size() < b.size();
    }
};

// Map nodes never move, so a value's text stays where getenv found it until it is replaced.
using Variables = std::map<std::string, std::string, CaseInsensitiveLess>;

Variables& variables() {
    static Variables vars = [] {
        Variables copy;
        for (char** entry = environ; entry && *entry; ++entry) {
            const char* eq = std::strchr(*entry, '=');
            if (!eq || eq == *entry)
                continue;
            copy.emplace(std::string(*entry, static_cast<std::size_t>(eq - *entry)),
                         std::string(eq + 1));
        }
        return copy;
    }();
    return vars;
}

} // namespace

int _putenv(const char* assignment) {
    if (!assignment)
        return -1;
    const char* eq = std::strchr(assignment, '=');
    if (!eq || eq == assignment)
        return -1;
    const std::string_view name(assignment, static_cast<std::size_t>(eq - assignment));
    const char* value = eq + 1;
    Variables& vars = variables();
    const auto found = vars.find(name);
    if (*value == '\0') {
        if (found != vars.end())
            vars.erase(found);
    } else if (found != vars.end()) {
        // The key keeps its first spelling: after "Path=a", "PATH=b" changes the value stored
        // under Path.
        found->second = value;
    } else {
        vars.emplace(std::string(name), std::string(value));
    }
    return 0;
}

char* getenv(const char* name) {
    if (!name)
        return nullptr;
    Variables& vars = variables();
    const auto found = vars.find(std::string_view(name));
    return found == vars.end() ? nullptr : found->second.data();
}

} // namespace crt
