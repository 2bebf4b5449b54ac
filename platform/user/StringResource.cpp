/*
 * Finds a string in a module's RT_STRING resources and returns it as UTF-8. LoadStringA looks the
 * text up on every call, then copies what fits into the buffer or, for size 0, hands out a pointer
 * to a copy kept in a map.
 */
#include "platform/user/StringResource.h"

#include "platform/kernel/Resources.h"
#include "platform/kernel/internal/Utf16.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr UINT StringsPerBlock = 16;

// The string's text, found by walking its block: each entry is a WORD count and the units.
std::optional<std::string> findString(HINSTANCE instance, UINT id) {
    if (id > 0xFFFF)
        return std::nullopt;
    // Blocks are numbered from 1: id 100 is in block 7, at entry 100 % 16 = 4.
    const auto block = static_cast<WORD>(id / StringsPerBlock + 1);
    HRSRC resource = FindResourceA(instance, MAKEINTRESOURCE(block), RT_STRING);
    if (!resource)
        return std::nullopt;
    const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    const BYTE* end = p + SizeofResource(instance, resource);
    for (UINT k = 0;; ++k) {
        // Checked against the bytes left before each read, so a truncated block ends the walk.
        if (end - p < 2)
            return std::nullopt;
        const std::size_t count = static_cast<std::size_t>(p[0] | (p[1] << 8));
        p += 2;
        if (static_cast<std::size_t>(end - p) < 2 * count)
            return std::nullopt;
        if (k == id % StringsPerBlock) {
            // An unused id has a zero count, and is treated like a missing block.
            if (count == 0)
                return std::nullopt;
            std::u16string text(count, u'\0');
            for (std::size_t i = 0; i < count; ++i)
                text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
            return kernel::utf16ToUtf8(text);
        }
        p += 2 * count;
    }
}

// The UTF-8 form of each string handed out by pointer, kept for the rest of the run.
const std::string& lasting(HINSTANCE instance, UINT id, std::string text) {
    static std::map<std::pair<HINSTANCE, UINT>, std::string> strings;
    // An existing entry is kept and map nodes do not move, so pointers handed out earlier stay
    // valid.
    return strings.try_emplace({instance, id}, std::move(text)).first->second;
}

} // namespace

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (!buffer || size < 0)
        return 0;
    const std::optional<std::string> text = findString(instance, id);
    if (size == 0) {
        if (!text)
            return 0;
        const std::string& kept = lasting(instance, id, *text);
        const char* pointer = kept.c_str();
        // Here the buffer must hold a pointer, whatever its alignment.
        std::memcpy(buffer, &pointer, sizeof pointer);
        return static_cast<int>(kept.size());
    }
    if (!text) {
        buffer[0] = '\0';
        return 0;
    }
    // size is at least 1 here, so the subtraction cannot wrap; it reserves the terminator's byte.
    const std::size_t n = kernel::utf8PrefixLength(*text, static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text->data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
