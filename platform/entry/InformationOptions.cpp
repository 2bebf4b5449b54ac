// --help and --version: see internal/InformationOptions.h.
#include "platform/entry/internal/InformationOptions.h"

#include "platform/kernel/Resources.h"
#include "platform/kernel/internal/Program.h"
#include "platform/kernel/internal/ProgramInfo.h"

#include <cstring>
#include <string_view>

namespace entry {

namespace {

constexpr DWORD FixedInfoSignature = 0xFEEF04BD;
constexpr WORD VersionBlockId = 1;

// Put together byte by byte, lowest first, so neither the alignment of the block nor the byte
// order of the machine matters.
DWORD dwordAt(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
           static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24;
}

// "a.b.c.d" of the VS_FIXEDFILEINFO in a version block, without its zero parts at the end; empty
// when the block holds none. The fixed information follows the root's key at a 4-byte boundary:
// its signature finds it.
std::string productVersion(const BYTE* block, DWORD size) {
    // 52 bytes is the whole VS_FIXEDFILEINFO, so a signature found here has its version fields
    // inside the block. A block shorter than that gives the empty string.
    for (DWORD at = 0; at + 52 <= size; at += 4) {
        if (dwordAt(block + at) != FixedInfoSignature)
            continue;
        // The product version is at 16 and 20; the file version, at 8 and 12, is passed over.
        const DWORD high = dwordAt(block + at + 16);
        const DWORD low = dwordAt(block + at + 20);
        const DWORD parts[] = {high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF};
        int last = 3;
        // The first two parts stay even when zero: 2, 0, 0, 0 gives "2.0" and 1, 0, 3, 0 gives
        // "1.0.3".
        while (last > 1 && parts[last] == 0)
            --last;
        std::string text;
        for (int i = 0; i <= last; ++i)
            text += (i ? "." : "") + std::to_string(parts[i]);
        return text;
    }
    return {};
}

} // namespace

std::string programVersion() {
    if (HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCE(VersionBlockId), RT_VERSION)) {
        const auto* block = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
        if (block) {
            std::string version = productVersion(block, SizeofResource(nullptr, found));
            if (!version.empty())
                return version;
        }
    }
    // Reached when there is no version resource, or none with fixed information in it. Without a
    // program info either, the version is empty.
    const kernel::ProgramInfo* info = kernel::programInfo();
    return info ? std::string(info->version) : std::string();
}

bool answerInformationOption(int argc, char** argv, std::FILE* out) {
    if (argc < 2 || !argv[1])
        return false;
    // Only the first argument is looked at, and it must match in full: "--help" after another
    // argument is left for the program.
    const std::string_view option = argv[1];
    const kernel::ProgramInfo* info = kernel::programInfo();
    if (option == "--help") {
        if (info && !info->usage.empty())
            std::fwrite(info->usage.data(), 1, info->usage.size(), out);
        else
            std::fprintf(out, "Usage: %s [--help | --version]\n", kernel::programName().c_str());
        return true;
    }
    if (option == "--version") {
        std::fprintf(out, "%s %s\n", kernel::programName().c_str(), programVersion().c_str());
        return true;
    }
    return false;
}

} // namespace entry
