// A large hive text for the tests and benchmarks that need one: `keys` sibling keys of another
// program, each with a number, a text and a few bytes, in the form the program itself writes.
#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

// The section all the keys of largeHiveText() sit in.
inline constexpr const char* LargeHiveParent = "HKEY_CURRENT_USER\\Software\\Other Vendor\\Bulk";

// The text of a hive holding `keys` keys named k0000000, k0000001... below LargeHiveParent, each
// with "n"=dword:<its index>, "s"="entry <index>" and "b"=hex:<a few bytes>. `padding` bytes of
// extra text in every "s" make the file as large as wanted.
std::string largeHiveText(std::size_t keys, std::size_t padding = 0);

} // namespace testing_support
