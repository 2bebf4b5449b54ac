#include "platform/kernel/internal/ProgramInfo.h"

namespace kernel {

namespace {
// Constant-initialised, so registration from another object's start-up code finds it ready.
constinit const ProgramInfo* g_info = nullptr;
} // namespace

const ProgramInfo* programInfo() {
    return g_info;
}

void registerProgramInfo(const ProgramInfo* info) {
    g_info = info;
}

} // namespace kernel
