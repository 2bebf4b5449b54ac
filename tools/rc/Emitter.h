// Emitter: the compiled resources as a C++ source file. Each resource's bytes become a
// DWORD-aligned array; a kernel::ResourceTable lists them, and a static registration object
// adds the table to the program's resources when the program starts. An extern "C" anchor
// symbol lets the build pull the object out of a static library (-Wl,--undefined=anchor).
#pragma once

#include "tools/rc/Resource.h"

#include <string>
#include <vector>

namespace rc {

struct EmitOptions {
    std::string anchor;     // C identifier of the anchor symbol
    std::string layer;      // "Program" or "Framework": whose resources these are
    std::string scriptName; // shown in the table, for diagnostics
};

std::string emitSource(const std::vector<Resource>& resources, const EmitOptions& options);

} // namespace rc
