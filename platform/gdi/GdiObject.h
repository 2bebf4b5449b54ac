// The GDI object table: every pen, brush, font, bitmap, region, palette and device context is an
// Object owned by the table and reached through an opaque handle. Handles are never reused, so a
// stale handle is refused instead of reaching another object.
#pragma once

#include "platform/kernel/Types.h"

#include <cstddef>
#include <memory>

namespace gdi {

// The values of GetObjectType.
enum class ObjectKind : DWORD {
    Pen = 1,
    Brush = 2,
    DC = 3,
    Palette = 5,
    Font = 6,
    Bitmap = 7,
    Region = 8,
    MemoryDC = 10,
};

class Object {
public:
    virtual ~Object() = default;
    virtual ObjectKind kind() const = 0;

    // How many device contexts have this object selected; a selected object is not deleted.
    int selections = 0;
    // Stock objects live for the whole process and ignore DeleteObject.
    bool stock = false;
};

class ObjectTable {
public:
    static ObjectTable& instance();

    void* add(std::unique_ptr<Object> object);
    Object* find(const void* handle) const;
    template <class T> T* find(const void* handle) const { return dynamic_cast<T*>(find(handle)); }
    // Removes and destroys the object; false for an unknown handle.
    bool remove(const void* handle);
    // Objects alive now, stock objects not counted.
    std::size_t liveCount() const;
    // For tests: let the next `allowed` objects be made, and refuse every one after them, as
    // when memory runs out; a negative value ends the refusal.
    static void failAdditionsAfter(long allowed);

private:
    ObjectTable() = default;
};

// A handle of the given type for a new object, or null when `object` is null.
template <class Handle> Handle addObject(std::unique_ptr<Object> object) {
    return static_cast<Handle>(ObjectTable::instance().add(std::move(object)));
}

std::size_t liveObjectCount();

} // namespace gdi

inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;

DWORD GetObjectType(HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// Describes an object: a DIBSECTION (when `size` allows) or a BITMAP for bitmaps, a LOGFONTA,
// LOGBRUSH, LOGPEN, or a palette's entry count. Returns the bytes written, 0 on failure; with no
// buffer, the bytes the full description takes.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
