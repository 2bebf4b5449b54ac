// GetObjectA: the description of a GDI object that its creator could have passed in, copied
// into the caller's buffer (a BITMAP for bitmaps, a LOGFONTA for fonts).
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"

#include <algorithm>
#include <cstring>

namespace {

int copyOut(const void* record, int recordSize, int size, LPVOID buffer) {
    if (!buffer)
        return recordSize;
    if (size <= 0)
        return 0;
    const int n = std::min(size, recordSize);
    std::memcpy(buffer, record, static_cast<std::size_t>(n));
    return n;
}

} // namespace

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    gdi::Object* o = gdi::ObjectTable::instance().find(object);
    if (!o)
        return 0;
    if (auto* bitmap = dynamic_cast<gdi::Bitmap*>(o)) {
        BITMAP info{0,
                    bitmap->width,
                    bitmap->height,
                    bitmap->stride,
                    1,
                    static_cast<WORD>(bitmap->bitCount),
                    bitmap->isDib ? bitmap->bits() : nullptr};
        return copyOut(&info, static_cast<int>(sizeof info), size, buffer);
    }
    if (auto* font = dynamic_cast<gdi::Font*>(o))
        return copyOut(&font->logical, static_cast<int>(sizeof font->logical), size, buffer);
    return 0;
}
