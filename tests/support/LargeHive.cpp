/*
 * Builds the hive text in memory, with the parent sections first and then one section per key.
 */
#include "tests/support/LargeHive.h"

#include <cstdio>

namespace testing_support {

std::string largeHiveText(std::size_t keys, std::size_t padding) {
    std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]\n\n"
                       "[HKEY_CURRENT_USER\\Software\\Other Vendor]\n\n[";
    text += LargeHiveParent;
    text += "]\n\n";
    const std::string pad(padding, 'x');
    char line[160];
    for (std::size_t i = 0; i < keys; ++i) {
        std::snprintf(line, sizeof line, "[%s\\k%07zu]\n\"n\"=dword:%08zx\n\"s\"=\"entry %zu",
                      LargeHiveParent, i, i, i);
        text += line;
        // Appended outside `line`, so the padding isn't bound by that buffer's size; the string it
        // extends is closed by the next snprintf.
        text += pad;
        // Low byte first: index 258 gives 02,01,00,ff.
        std::snprintf(line, sizeof line, "\"\n\"b\"=hex:%02zx,%02zx,00,ff\n\n", i & 0xff,
                      (i >> 8) & 0xff);
        text += line;
    }
    return text;
}

} // namespace testing_support
