// kernel::ProgramInfo: what the build tells a program of itself as it is installed on a Linux
// desktop, beyond its resources: the name of its desktop entry, the icons the package ships for
// it, its version and the usage text its --help prints. cmake/HlvryProgram.cmake generates one
// per program (hlvry_program with APP_ID), which registers itself as the program starts; test
// programs have none.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kernel {

struct ProgramInfo {
    std::string_view appId;   // the desktop entry's name without ".desktop"
    std::string_view version; // the project's version, "1.5"
    std::string_view usage;   // what --help prints
    // The icon the desktop entry names, as the PNG files the package installs, smallest first.
    std::span<const std::span<const unsigned char>> iconPngs;
};

// The program's own, or null for a program built without one.
const ProgramInfo* programInfo();
// Called by the generated source before main(); `info` lives as long as the program.
void registerProgramInfo(const ProgramInfo* info);

} // namespace kernel
