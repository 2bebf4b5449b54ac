// Fuzz target for the hive parser: any input is refused or accepted without a fault, and an
// accepted hive written out reads back to the very same text.
#include "platform/kernel/internal/RegistryHive.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    kernel::HiveParseError error;
    std::optional<kernel::Hive> hive = kernel::Hive::parse(text, &error);
    if (!hive) {
        if (error.line == 0 || error.column == 0 || error.message.empty())
            __builtin_trap();
        return 0;
    }
    const std::string written = hive->serialize();
    std::optional<kernel::Hive> again = kernel::Hive::parse(written);
    if (!again || again->serialize() != written)
        __builtin_trap();
    return 0;
}
