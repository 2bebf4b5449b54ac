/*
 * Builds the path of a test picture from the source directory compiled in as HLVRY_SOURCE_DIR, and
 * throws when nothing exists there.
 */
#include "tests/support/BmpSuite.h"

#include <filesystem>
#include <stdexcept>

namespace testing_support {

std::string bmpSuitePath(const std::string& name) {
    const std::string path = std::string(HLVRY_SOURCE_DIR) + "/tests/data/bmpsuite/" + name;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw std::runtime_error("test picture missing: tests/data/bmpsuite/" + name);
    return path;
}

} // namespace testing_support
