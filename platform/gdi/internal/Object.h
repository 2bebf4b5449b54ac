// gdi::Object: what every GDI object (pen, brush, font, bitmap, region, palette, device context)
// is, with its kind; the object table (ObjectTable.h) owns them and hands out their handles.
#pragma once

#include "platform/gdi/GdiObject.h"

namespace gdi {

// The values of GetObjectType.
enum class ObjectKind : DWORD {
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    DC = OBJ_DC,
    Palette = OBJ_PAL,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Region = OBJ_REGION,
    MemoryDC = OBJ_MEMDC,
    // Icons (platform/user/Icon.h) live in this table too, so that leak counts include them,
    // but they are no GDI object: GetObjectType does not know them and DeleteObject refuses
    // them (DestroyIcon ends them).
    Icon = 0x100,
};

class Object {
public:
    explicit Object(ObjectKind kind) : m_kind(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ObjectKind kind() const { return m_kind; }

    // How many device contexts have this object selected; a selected object is not deleted.
    int selections = 0;
    // Stock objects live for the whole process and ignore DeleteObject.
    bool stock = false;

private:
    const ObjectKind m_kind;
};

} // namespace gdi
