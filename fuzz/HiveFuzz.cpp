// Fuzz target for the hive parser: any input is refused or accepted without a fault, an accepted
// hive finds every value and key by its name, and written out it reads back to the very same
// text.
#include "platform/kernel/internal/RegistryHive.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Every entry of every key is what a lookup of its name finds.
bool findsEveryName(const kernel::HiveKey& key) {
    for (const kernel::HiveValue& value : key.values())
        if (key.value(value.name) != &value)
            return false;
    for (const auto& child : key.children())
        if (key.child(child->name()) != child.get() || !findsEveryName(*child))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    kernel::HiveParseError error;
    std::optional<kernel::Hive> hive = kernel::Hive::parse(text, &error);
    if (!hive) {
        if (error.line == 0 || error.column == 0 || error.message.empty())
            __builtin_trap();
        return 0;
    }
    if (!findsEveryName(hive->root()))
        __builtin_trap();
    const std::string written = hive->serialize();
    std::optional<kernel::Hive> again = kernel::Hive::parse(written);
    if (!again || again->serialize() != written)
        __builtin_trap();
    return 0;
}
