// A per-user registry of its own for one test: XDG_CONFIG_HOME points into a fresh temporary
// directory for the test's life, and the hive file there can be read back or replaced.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

class TemporaryHive {
public:
    TemporaryHive();
    ~TemporaryHive();
    TemporaryHive(const TemporaryHive&) = delete;
    TemporaryHive& operator=(const TemporaryHive&) = delete;

    const std::filesystem::path& directory() const { return m_root; }
    std::filesystem::path file() const { return m_root / "hlvry" / "registry.reg"; }
    // The hive's text, empty when there is no file.
    std::string text() const;
    bool has(const std::string& fragment) const {
        return text().find(fragment) != std::string::npos;
    }
    // Replace the hive file with `text` and make the registry read it afresh.
    void write(const std::string& text) const;

private:
    std::filesystem::path m_root;
    std::optional<std::string> m_savedXdg;
};

} // namespace testing_support
