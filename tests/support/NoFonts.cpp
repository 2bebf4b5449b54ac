// The empty fontconfig configuration of NoFonts.h and its removal at exit.
#include "tests/support/NoFonts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_support {

namespace {

std::string& configurationPath() {
    static std::string path;
    return path;
}

void removeConfiguration() {
    std::remove(configurationPath().c_str());
}

} // namespace

void useConfigurationWithoutFonts() {
    std::string& path = configurationPath();
    // A second call changes nothing, so the file is written and its removal registered once.
    if (!path.empty())
        return;
    path = testing::TempDir() + "no-fonts-" + std::to_string(getpid()) + ".conf";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
        std::fclose(f);
    }
    // The static path was constructed before this registration, so it is destroyed after the
    // handler has run and the handler can still read it.
    std::atexit(removeConfiguration);
    setenv("FONTCONFIG_FILE", path.c_str(), 1);
}

} // namespace testing_support
