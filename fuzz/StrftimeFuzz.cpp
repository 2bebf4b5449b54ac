// Fuzz target for strftime: the input's first bytes choose the locale, the buffer size and the
// tm fields, the rest is the format. Any input gives a result inside the buffer, ending in a
// zero, or 0 with an empty buffer; guard bytes around the buffer stay as they were.
#include "platform/crt/Crt.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t HeaderSize = 1 + 1 + 9 * 4;
constexpr std::size_t Guard = 32;
constexpr unsigned char GuardByte = 0xa5;

int readInt(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return static_cast<int>(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HeaderSize)
        return 0;
    crt::setlocale(LC_ALL, data[0] & 1 ? "Japanese" : "C");
    const std::size_t room = data[1];
    crt::tm t{};
    int* fields[] = {&t.tm_sec,  &t.tm_min,  &t.tm_hour, &t.tm_mday, &t.tm_mon,
                     &t.tm_year, &t.tm_wday, &t.tm_yday, &t.tm_isdst};
    for (std::size_t i = 0; i < 9; ++i)
        *fields[i] = readInt(data + 2 + 4 * i);
    const std::string format(reinterpret_cast<const char*>(data + HeaderSize), size - HeaderSize);

    std::vector<unsigned char> area(room + 2 * Guard, GuardByte);
    char* buffer = reinterpret_cast<char*>(area.data() + Guard);
    const std::size_t n = crt::strftime(buffer, room, format.c_str(), &t);
    if (n != 0 && n >= room)
        __builtin_trap();
    if (room > 0 && std::strlen(buffer) != n)
        __builtin_trap();
    for (std::size_t i = 0; i < Guard; ++i)
        if (area[i] != GuardByte || area[Guard + room + i] != GuardByte)
            __builtin_trap();
    return 0;
}
