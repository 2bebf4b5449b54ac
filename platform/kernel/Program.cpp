#include "platform/kernel/internal/Program.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kernel {

namespace {
std::string& path() {
    static std::string p = "program";
    return p;
}
} // namespace

void setProgramPath(const std::string& p) {
    path() = p;
}

const std::string& programPath() {
    return path();
}

std::string programName() {
    std::string name = path();
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

} // namespace kernel

namespace {

// The handle of the one module there is, the program itself: the address such programs were
// traditionally loaded at, so that it is never null.
constexpr std::uintptr_t ProgramModuleHandle = 0x400000;

} // namespace

HINSTANCE GetModuleHandleA(LPCSTR name) {
    return name ? nullptr : reinterpret_cast<HINSTANCE>(ProgramModuleHandle);
}

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    const std::string& p = kernel::programPath();
    const DWORD n = static_cast<DWORD>(std::min<std::size_t>(p.size(), size - 1));
    std::memcpy(buffer, p.data(), n);
    buffer[n] = '\0';
    return n;
}
