/*
 * Redirects the registry to a hive in a fresh directory by changing XDG_CONFIG_HOME, and puts the
 * variable back at the end. The registry is a singleton, so it is reset whenever the file it
 * should read changes. The variable belongs to the whole process, so two of these must be nested,
 * not interleaved.
 */
#include "tests/support/TemporaryHive.h"

#include "platform/kernel/internal/Registry.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

TemporaryHive::TemporaryHive() {
    std::string pattern = (fs::temp_directory_path() / "hive-XXXXXX").string();
    // Replaces the X's in place, so the string must be writable and holds the real name
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    m_root = pattern;
    if (const char* v = std::getenv("XDG_CONFIG_HOME"))
        m_savedXdg = v;
    ::setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
    kernel::Registry::instance().reset();
}

TemporaryHive::~TemporaryHive() {
    kernel::Registry::instance().reset();
    if (m_savedXdg)
        ::setenv("XDG_CONFIG_HOME", m_savedXdg->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ignore;
    // A test may have made the directories read-only; give them back to be removed.
    fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignore);
    // The root comes first, since this directory cannot be reached without access to it.
    fs::permissions(file().parent_path(), fs::perms::owner_all, fs::perm_options::add, ignore);
    fs::remove_all(m_root, ignore);
}

std::string TemporaryHive::text() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void TemporaryHive::write(const std::string& text) const {
    fs::create_directories(file().parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the reset.
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
    kernel::Registry::instance().reset();
}

} // namespace testing_support
