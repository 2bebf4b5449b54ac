/*
 * Resolves HDC handles to device contexts and keeps what drawing needs from them: a target bitmap,
 * a clip, the selected objects and the modes. The public calls look the handle up through from()
 * and return a failure value when it is no DC. The clip is worked out on demand from the target's
 * size and the visible region, so a change to either must invalidate it. Drawn areas gather in one
 * box until takeDrawn() collects them.
 */
#include "platform/gdi/internal/DeviceContext.h"

#include "platform/gdi/internal/Bitmap.h"
#include "platform/gdi/internal/Brush.h"
#include "platform/gdi/internal/Font.h"

namespace gdi {

namespace {

// The 1 x 1 monochrome bitmap every memory DC starts with.
HGDIOBJ defaultBitmap() {
    // Built on the first call and shared from then on. The stock flag is set before the move,
    // after which b no longer holds the bitmap.
    static HGDIOBJ bitmap = [] {
        auto b = Bitmap::makeDevice(1, 1, 1);
        b->stock = true;
        return ObjectTable::instance().add(std::move(b));
    }();
    return bitmap;
}

void retain(HGDIOBJ object) {
    if (Object* o = ObjectTable::instance().find(object))
        ++o->selections;
}

void release(HGDIOBJ object) {
    if (Object* o = ObjectTable::instance().find(object))
        --o->selections;
}

} // namespace

DeviceContext* DeviceContext::from(HDC dc) {
    Object* o = ObjectTable::instance().find(dc);
    // The kind must be tested before the static_cast, because the same table also holds bitmaps,
    // fonts and brushes.
    return o && (o->kind() == ObjectKind::DC || o->kind() == ObjectKind::MemoryDC)
               ? static_cast<DeviceContext*>(o)
               : nullptr;
}

HDC DeviceContext::createForSurface(Bitmap* surface, POINT origin, const Region& visible) {
    auto context = std::make_unique<DeviceContext>(false);
    context->m_surface = surface;
    context->m_origin = origin;
    context->m_visible = visible;
    context->m_font = GetStockObject(SYSTEM_FONT);
    context->m_brush = GetStockObject(WHITE_BRUSH);
    context->m_pen = GetStockObject(BLACK_PEN);
    return addObject<HDC>(std::move(context));
}

DeviceContext::~DeviceContext() {
    for (HGDIOBJ o : {m_bitmap, m_font, m_brush, m_pen, m_palette})
        release(o);
}

void DeviceContext::setVisible(const Region& visible) {
    m_visible = visible;
    invalidateClip();
}

// A surface wins over a selected bitmap; with neither, the shared 1 x 1 bitmap is the target. The
// lookup can give null, so callers test the result.
Bitmap* DeviceContext::target() {
    if (m_surface)
        return m_surface;
    return ObjectTable::instance().find<Bitmap>(m_bitmap ? m_bitmap : defaultBitmap());
}

int DeviceContext::targetBitCount() {
    Bitmap* b = target();
    return b ? b->format.bitCount : 32;
}

const Region& DeviceContext::clip() {
    if (m_clipValid)
        return m_clip;
    Bitmap* b = target();
    // Starts from the target's bounds, so clipped drawing cannot leave its pixels; with no target
    // the box is 0 x 0 and nothing gets through.
    m_clip = Region(RegionBox{0, 0, b ? b->width : 0, b ? b->height : 0});
    if (m_visible)
        Region::intersect(m_clip, *m_visible, m_clip);
    m_clipValid = true;
    return m_clip;
}

// Hands over the gathered box and clears it, so a second call with no drawing in between returns
// nullopt.
std::optional<RegionBox> DeviceContext::takeDrawn() {
    auto drawn = m_drawn;
    m_drawn.reset();
    return drawn;
}

void DeviceContext::noteDrawn(const RegionBox& box, Drawn what) {
    if (box.x1 >= box.x2 || box.y1 >= box.y2)
        return;
    // Anything but text may cover text already in the bitmap. Only a fill over the whole bitmap
    // lets the record start afresh: on a 100 x 50 bitmap, {0, 0, 100, 50} restarts it, while {1,
    // 0, 100, 50} loses it.
    if (m_memory && what != Drawn::Text) {
        if (Bitmap* bitmap = target()) {
            if (what == Drawn::Fill && box.x1 <= 0 && box.y1 <= 0 && box.x2 >= bitmap->width &&
                box.y2 >= bitmap->height)
                bitmap->drawnText.restart();
            else
                bitmap->drawnText.lose();
        }
    }
    if (!m_drawn) {
        m_drawn = box;
        return;
    }
    // Grows to the bounding box of both: {0, 0, 10, 10} and {20, 5, 30, 15} become {0, 0, 30, 15},
    // including the gap between them.
    m_drawn->x1 = std::min(m_drawn->x1, box.x1);
    m_drawn->y1 = std::min(m_drawn->y1, box.y1);
    m_drawn->x2 = std::max(m_drawn->x2, box.x2);
    m_drawn->y2 = std::max(m_drawn->y2, box.y2);
}

// Returns the handle that was in the slot, so the caller can select it back later. Null means an
// unknown handle, a kind with no slot or a refused bitmap, and the DC is then unchanged.
HGDIOBJ DeviceContext::select(HGDIOBJ object) {
    Object* o = ObjectTable::instance().find(object);
    if (!o)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->kind()) {
    case ObjectKind::Bitmap:
        // Only a memory DC takes a bitmap, and a bitmap sits in one DC at a time.
        if (!m_memory || (o->selections > 0 && object != m_bitmap))
            return nullptr;
        // Makes the implied default explicit, so that the caller gets a real handle back instead
        // of null, which would read as failure.
        if (!m_bitmap)
            m_bitmap = defaultBitmap();
        slot = &m_bitmap;
        // The clip depends on the bitmap's size; it is rebuilt at the next clip() call, when the
        // slot already holds the new bitmap.
        invalidateClip();
        break;
    case ObjectKind::Font:
        slot = &m_font;
        break;
    case ObjectKind::Brush:
        slot = &m_brush;
        break;
    case ObjectKind::Pen:
        slot = &m_pen;
        break;
    case ObjectKind::Palette:
        slot = &m_palette;
        break;
    default:
        return nullptr;
    }
    HGDIOBJ previous = *slot;
    // Retaining first matters when the object is already selected here: its count goes 1, 2, 1 and
    // does not pass through 0.
    retain(object);
    release(previous);
    *slot = object;
    return previous;
}

HGDIOBJ DeviceContext::current(ObjectKind kind) const {
    switch (kind) {
    case ObjectKind::Bitmap:
        return m_bitmap ? m_bitmap : (m_memory ? defaultBitmap() : nullptr);
    case ObjectKind::Font:
        return m_font;
    case ObjectKind::Brush:
        return m_brush;
    case ObjectKind::Pen:
        return m_pen;
    case ObjectKind::Palette:
        return m_palette;
    default:
        return nullptr;
    }
}

Font* DeviceContext::font() {
    return ObjectTable::instance().find<Font>(m_font ? m_font : GetStockObject(SYSTEM_FONT));
}

} // namespace gdi

using gdi::DeviceContext;

HDC CreateCompatibleDC(HDC dc) {
    // A null dc is accepted, but a handle that is not a DC is refused. Nothing is copied from dc.
    if (dc && !DeviceContext::from(dc))
        return nullptr;
    auto context = std::make_unique<DeviceContext>(true);
    HDC handle = gdi::addObject<HDC>(std::move(context));
    DeviceContext* created = DeviceContext::from(handle);
    // Going through select() counts each stock object as selected, which the destructor undoes.
    created->select(GetStockObject(SYSTEM_FONT));
    created->select(GetStockObject(WHITE_BRUSH));
    created->select(GetStockObject(BLACK_PEN));
    return handle;
}

BOOL DeleteDC(HDC dc) {
    // Without this test the call would remove objects of other kinds from the table.
    if (!DeviceContext::from(dc))
        return FALSE;
    return gdi::ObjectTable::instance().remove(dc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = DeviceContext::from(dc);
    return context ? context->select(object) : nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
    DeviceContext* context = DeviceContext::from(dc);
    return context ? context->current(static_cast<gdi::ObjectKind>(kind)) : nullptr;
}

namespace {

// Stores a new mode through a member pointer and returns the old one, or fail when dc is no DC.
template <class T, class F> T exchange(HDC dc, T fail, F member, T value) {
    DeviceContext* context = DeviceContext::from(dc);
    if (!context)
        return fail;
    T previous = context->*member;
    context->*member = value;
    return previous;
}

template <class T, class F> T read(HDC dc, T fail, F member) {
    DeviceContext* context = DeviceContext::from(dc);
    return context ? context->*member : fail;
}

} // namespace

int SetBkMode(HDC dc, int mode) {
    // The valid modes are 1 and 2, so 0 can stand for failure without being mistaken for a
    // previous mode.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return exchange(dc, 0, &DeviceContext::bkMode, mode);
}
int GetBkMode(HDC dc) {
    return read(dc, 0, &DeviceContext::bkMode);
}
COLORREF SetTextColor(HDC dc, COLORREF c) {
    return exchange(dc, CLR_INVALID, &DeviceContext::textColour, c & gdi::ColourMask);
}
COLORREF GetTextColor(HDC dc) {
    return read(dc, CLR_INVALID, &DeviceContext::textColour);
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
    return exchange(dc, CLR_INVALID, &DeviceContext::bkColour, c & gdi::ColourMask);
}
COLORREF GetBkColor(HDC dc) {
    return read(dc, CLR_INVALID, &DeviceContext::bkColour);
}
UINT SetTextAlign(HDC dc, UINT align) {
    // The flags are stored as given, combinations included: TA_CENTER | TA_BASELINE is kept as 30.
    return exchange(dc, GDI_ERROR, &DeviceContext::textAlign, align);
}
UINT GetTextAlign(HDC dc) {
    return read(dc, GDI_ERROR, &DeviceContext::textAlign);
}
int SetPolyFillMode(HDC dc, int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return exchange(dc, 0, &DeviceContext::polyFillMode, mode);
}
int GetPolyFillMode(HDC dc) {
    return read(dc, 0, &DeviceContext::polyFillMode);
}
int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return exchange(dc, 0, &DeviceContext::stretchMode, mode);
}
