// RealizedFont: sizing, per-character face choice, the glyph cache, and the request cache behind
// realizeFont; see RealizedFont.h.
#include "platform/gdi/internal/RealizedFont.h"

#include "platform/gdi/internal/FontEngineLock.h"
#include "platform/gdi/internal/FontMatcher.h"
#include "platform/gdi/internal/ScaledFace.h"
#include "platform/gdi/internal/Utf8Decoder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>

namespace gdi {

namespace {

// Sizes beyond this many pixels are limited to it.
constexpr long long MaxPixelSize = 16384;
constexpr int DefaultCellHeight = 16;
// Glyph masks up to this size are kept in the glyph cache; larger ones are rendered per draw.
constexpr std::size_t MaxCachedMaskBytes = 1 << 20;
// Pen positions beyond this are not drawn (they would overflow device coordinates).
constexpr long long MaxPen = 1LL << 30;

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

// Twice the area enclosed by the contour, positive when it turns clockwise on the screen.
double signedArea(const Contour& c) {
    // Shoelace sum; the modulo joins the last point to the first. A box from (0,0) to (2,1),
    // listed clockwise with y pointing down, adds 0, 2, 2 and 0, so 4 for an area of 2.
    double sum = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const PointF& a = c[i];
        const PointF& b = c[(i + 1) % c.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Zero or a negative weight counts as 400. Face matching and the synthetic bold decision both go
// through here, so they agree on what was asked for.
int requestedWeight(const FontRequest& r) {
    return r.weight <= 0 ? 400 : std::min(r.weight, 1000);
}

} // namespace

struct RealizedFont::Glyph {
    ScaledFace* face = nullptr; // null: no face has it and there is no face at all
    unsigned index = 0;
    bool loaded = false; // advance known
    bool haveMask = false;
    bool haveOutline = false;
    bool haveSmoothMask = false;
    ScaledGlyph data;
    ScaledGlyph smooth; // the grey mask of a 1-bit font's glyph, once asked for
};

RealizedFont::RealizedFont(const FontRequest& request) : m_request(request) {
    std::lock_guard lock(fontEngineLock());
    const int weight = requestedWeight(request);
    const bool italic = request.italic != 0;

    std::optional<FaceLocation> location =
        FontMatcher::instance().match(request.faceName, weight, italic);
    if (location)
        m_primary = ScaledFace::open(*location);
    if (!m_primary && !request.faceName.empty()) {
        // The chosen file could not be read: the default face is better than none.
        location = FontMatcher::instance().match("", weight, italic);
        if (location)
            m_primary = ScaledFace::open(*location);
    }

    const long long h = request.height;
    const long long magnitude = std::min(h < 0 ? -h : h, MaxPixelSize);
    FontMetrics& m = m_metrics;
    m.weight = weight;
    m.italic = italic;
    m.underlined = request.underline != 0;
    m.struckOut = request.strikeOut != 0;
    m.charSet = request.charSet == 1 ? 0 : request.charSet; // DEFAULT_CHARSET reports ANSI
    m.pitchAndFamily = static_cast<std::uint8_t>(request.pitchAndFamily & 0xF0);

    if (!m_primary) {
        m.height = h == 0 ? DefaultCellHeight : static_cast<int>(magnitude);
        m.ascent = roundToInt(m.height * 0.8);
        m.descent = m.height - m.ascent;
        m.pitchAndFamily |= 1;
        return;
    }

    m_familyName = location->family;
    const DesignMetrics& d = m_primary->design();
    const double upem = d.unitsPerEm;
    const double cellUnits = d.cellAscent + d.cellDescent;
    if (h < 0) {
        m_ppemY = static_cast<double>(std::max(1LL, magnitude));
        m.ascent = roundToInt(m_ppemY * d.cellAscent / upem);
        m.descent = roundToInt(m_ppemY * d.cellDescent / upem);
        m.height = m.ascent + m.descent;
    } else {
        m.height = h == 0 ? DefaultCellHeight : static_cast<int>(magnitude);
        m_ppemY = std::max(1.0, m.height * upem / cellUnits);
        m.ascent = roundToInt(m.height * d.cellAscent / cellUnits);
        m.descent = m.height - m.ascent;
    }
    const double averageUnits = d.averageWidth > 0 ? d.averageWidth : upem / 2;
    m_ppemX = m_ppemY;
    if (request.width != 0) {
        const long long w = request.width;
        const double width = static_cast<double>(std::min(w < 0 ? -w : w, MaxPixelSize));
        m_ppemX = std::clamp(width * upem / averageUnits, 1.0, static_cast<double>(MaxPixelSize));
    }
    const double scaleX = m_ppemX / upem, scaleY = m_ppemY / upem;
    m.internalLeading = std::max(0, m.height - roundToInt(m_ppemY));
    m.externalLeading = std::max(
        0, roundToInt((d.lineGap - (cellUnits - (d.hheaAscent + d.hheaDescent))) * scaleY));
    m.maxCharWidth = roundToInt(d.maxAdvance * scaleX);
    m.pitchAndFamily |= (d.fixedPitch ? 0 : 1) | 2 | 4;

    if (!styleFace(*m_primary)) {
        m_primary.reset();
        m_familyName.clear();
        m.pitchAndFamily = static_cast<std::uint8_t>((request.pitchAndFamily & 0xF0) | 1);
        return;
    }
    m_synthesizedBold = m_primary->style().embolden;
    m_synthesizedItalic = m_primary->style().oblique;
    const int bolder = m_primary->emboldenPixels();
    m.maxCharWidth += bolder;
    if (italic) {
        // Ink leans right by the slant across the ascent at most: the synthesised shear is in
        // pixels, the face's own angle in design units (stretched by a width request). A face
        // that says it is italic without an angle is taken at the synthesised slant.
        double slope = ObliqueShear;
        if (!m_synthesizedItalic && d.italicAngle < 0)
            slope = std::tan(-d.italicAngle * std::numbers::pi / 180.0) * m_ppemX / m_ppemY;
        m.overhang = static_cast<int>(std::ceil(m.ascent * slope));
    }
    m.aveCharWidth = d.averageWidth > 0 ? roundToInt(d.averageWidth * scaleX) + bolder
                                        : glyph(U'x').data.advance;

    m_underlineHeight = std::max(1, roundToInt(d.underlineThickness * scaleY));
    m_underlineTop = roundToInt(-d.underlinePosition * scaleY - m_underlineHeight / 2.0);
    // Keep the underline inside the cell, where the text's extent says the text is.
    m_underlineTop = std::max(0, std::min(m_underlineTop, m.descent - m_underlineHeight));
    m_strikeHeight = std::max(1, roundToInt(d.strikeoutSize * scaleY));
    m_strikeTop = -roundToInt(d.strikeoutPosition * scaleY);
}

// Everything that refers to a face is released in the body, while the lock is still held; the
// member destructors run after it is let go. Glyphs go first because they point into the faces.
RealizedFont::~RealizedFont() {
    std::lock_guard lock(fontEngineLock());
    m_glyphs.clear();
    m_fallbacks.clear();
    m_primary.reset();
}

const std::string& RealizedFont::styleName() const {
    static const std::string none;
    return m_primary ? m_primary->styleName() : none;
}

// Sets the font's size and rendering on a face, with the synthesised styles that face needs.
bool RealizedFont::styleFace(ScaledFace& face) const {
    ScaledFace::Style style;
    style.ppemX = m_ppemX;
    style.ppemY = m_ppemY;
    style.mono = m_request.quality != AntialiasedQuality && m_request.quality != ClearTypeQuality;
    style.embolden =
        requestedWeight(m_request) >= BoldThreshold && face.design().weight < BoldThreshold;
    style.oblique = m_request.italic != 0 && !face.design().italic;
    return face.setStyle(style);
}

// Returns an already open fallback or opens and styles a new one. Only faces that accepted the
// style are kept, and m_fallbacks owns them, so the returned pointer lasts until the destructor.
ScaledFace* RealizedFont::openFallback(const FaceLocation& location) const {
    for (const auto& face : m_fallbacks) {
        if (face->location() == location)
            return face.get();
    }
    std::unique_ptr<ScaledFace> face = ScaledFace::open(location);
    if (!face || !styleFace(*face))
        return nullptr;
    m_fallbacks.push_back(std::move(face));
    return m_fallbacks.back().get();
}

// Needs m_primary and never returns null. Index 0 means the face lacks the character; control
// characters below 0x20 settle for that without a search for another face.
ScaledFace* RealizedFont::faceFor(char32_t cp, unsigned& index) const {
    index = m_primary->glyphIndex(cp);
    if (index != 0 || cp < 0x20)
        return m_primary.get();
    std::optional<FaceLocation> location = FontMatcher::instance().faceFor(
        cp, m_request.faceName, requestedWeight(m_request), m_request.italic != 0);
    // The matcher may name the primary face itself, which has just been found to lack the
    // character.
    if (location && !(location->file == m_primary->location().file &&
                      location->index == m_primary->location().index)) {
        if (ScaledFace* face = openFallback(*location)) {
            index = face->glyphIndex(cp);
            if (index != 0)
                return face;
        }
    }
    index = 0; // the primary face's missing-glyph shape
    return m_primary.get();
}

// The caller holds the engine lock. Each entry is allocated on its own, so a reference to it
// survives growth of the map. A failed load is remembered as well: loaded stays false and the load
// is not repeated.
RealizedFont::Glyph& RealizedFont::glyph(char32_t cp) const {
    std::unique_ptr<Glyph>& slot = m_glyphs[cp];
    if (!slot) {
        slot = std::make_unique<Glyph>();
        if (m_primary) {
            slot->face = faceFor(cp, slot->index);
            slot->loaded = slot->face->load(slot->index, false, false, slot->data);
        }
    }
    return *slot;
}

SIZE RealizedFont::measure(std::string_view utf8) const {
    std::lock_guard lock(fontEngineLock());
    long long width = 0;
    if (m_primary) {
        for (std::size_t pos = 0; pos < utf8.size();)
            width += glyph(nextCodePoint(utf8, pos)).data.advance;
    }
    // The lean of the last character sticks out past its advance, so it is added once for the
    // whole text: advances of 7 and 8 with an overhang of 3 measure 18. Empty text stays at zero
    // width.
    if (width > 0)
        width += m_metrics.overhang;
    const long long limit = std::numeric_limits<LONG>::max();
    return SIZE{static_cast<LONG>(std::min(width, limit)), m_metrics.height};
}

// One entry per code point, not per byte: a two-byte sequence such as é yields a single advance.
// Without a face the entries are zeros, so the count still holds.
std::vector<int> RealizedFont::advances(std::string_view utf8) const {
    std::lock_guard lock(fontEngineLock());
    std::vector<int> out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, pos);
        out.push_back(m_primary ? glyph(cp).data.advance : 0);
    }
    return out;
}

void RealizedFont::decorations(int x, int y, long long width, std::vector<RECT>& out) const {
    if (width <= 0)
        return;
    const long long right = std::min<long long>(x + width, std::numeric_limits<LONG>::max());
    const long long baseline = static_cast<long long>(y) + m_metrics.ascent;
    const auto add = [&](long long top, int height) {
        if (top < -MaxPen || top > MaxPen)
            return;
        out.push_back(RECT{x, static_cast<LONG>(top), static_cast<LONG>(right),
                           static_cast<LONG>(top + height)});
    };
    if (m_metrics.underlined)
        add(baseline + m_underlineTop, m_underlineHeight);
    if (m_metrics.struckOut)
        add(baseline + m_strikeTop, m_strikeHeight);
}

void RealizedFont::draw(std::string_view utf8, int x, int y, GlyphSink& sink,
                        Rendering rendering) const {
    std::lock_guard lock(fontEngineLock());
    if (!m_primary)
        return;
    // A font that renders with grey levels already draws the same either way.
    const bool greys = rendering == Rendering::Smooth && m_primary->style().mono;
    const long long baseline = static_cast<long long>(y) + m_metrics.ascent;
    long long pen = x;
    ScaledGlyph scratch;
    for (std::size_t pos = 0; pos < utf8.size();) {
        Glyph& g = glyph(nextCodePoint(utf8, pos));
        ScaledGlyph& cached = greys ? g.smooth : g.data;
        bool& have = greys ? g.haveSmoothMask : g.haveMask;
        const ScaledGlyph* data = &cached;
        if (!have && g.loaded) {
            g.face->load(g.index, true, false, cached, greys);
            if (cached.coverage.size() <= MaxCachedMaskBytes) {
                have = true;
            } else {
                scratch.coverage.swap(cached.coverage);
                scratch.left = cached.left;
                scratch.top = cached.top;
                scratch.width = cached.width;
                scratch.height = cached.height;
                scratch.binary = cached.binary;
                data = &scratch;
            }
        }
        const long long left = pen + data->left, top = baseline - data->top;
        if (!data->coverage.empty() && std::abs(left) < MaxPen && std::abs(top) < MaxPen) {
            GlyphMask mask;
            mask.left = static_cast<int>(left);
            mask.top = static_cast<int>(top);
            mask.width = data->width;
            mask.height = data->height;
            mask.pitch = data->width;
            mask.binary = data->binary;
            mask.coverage = data->coverage.data();
            sink.mask(mask);
        }
        pen += g.data.advance;
    }
    std::vector<RECT> rects;
    decorations(x, y, pen - x, rects);
    for (const RECT& r : rects)
        sink.rectangle(r);
}

void RealizedFont::outline(std::string_view utf8, int x, int y, std::vector<Contour>& out) const {
    std::lock_guard lock(fontEngineLock());
    if (!m_primary)
        return;
    const double baseline = static_cast<double>(y) + m_metrics.ascent;
    // The caller's vector may already hold contours; only those added from here on may decide the
    // direction of the rectangles.
    const std::size_t firstContour = out.size();
    long long pen = x;
    for (std::size_t pos = 0; pos < utf8.size();) {
        Glyph& g = glyph(nextCodePoint(utf8, pos));
        if (!g.haveOutline && g.loaded)
            g.haveOutline = g.face->load(g.index, false, true, g.data);
        for (const Contour& c : g.data.outline) {
            Contour& placed = out.emplace_back();
            placed.reserve(c.size());
            for (const PointF& p : c)
                placed.push_back({p.x + static_cast<double>(pen), p.y + baseline});
        }
        pen += g.data.advance;
    }
    std::vector<RECT> rects;
    decorations(x, y, pen - x, rects);
    // The rectangles run the way the glyphs' outer contours run (TrueType and CFF outlines turn
    // opposite ways), so under the winding rule an underline through a descender adds to it.
    double glyphArea = 0;
    for (std::size_t i = firstContour; i < out.size(); ++i)
        glyphArea += signedArea(out[i]);
    for (const RECT& r : rects) {
        const double l = r.left, t = r.top, rr = r.right, b = r.bottom;
        Contour box{{l, t}, {rr, t}, {rr, b}, {l, b}};
        // The box as listed has positive area, so a negative product means the glyphs turn the
        // other way. With no glyph contours the area is 0 and the box stays as it is.
        if (glyphArea * signedArea(box) < 0)
            std::reverse(box.begin(), box.end());
        out.push_back(std::move(box));
    }
}

// Requests that compare equal must hash equal, so a field belongs here only if the comparison of
// FontRequest looks at it too.
std::size_t FontRequestHash::operator()(const FontRequest& r) const noexcept {
    std::size_t h = std::hash<std::string>{}(r.faceName);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (std::int32_t v : {r.height, r.width, r.escapement, r.orientation, r.weight})
        mix(static_cast<std::size_t>(static_cast<std::uint32_t>(v)));
    for (std::uint8_t v : {r.italic, r.underline, r.strikeOut, r.charSet, r.outPrecision,
                           r.clipPrecision, r.quality, r.pitchAndFamily})
        mix(v);
    return h;
}

std::shared_ptr<RealizedFont> realizeFont(const FontRequest& request) {
    // Fonts in use are found through weak references; the most recently realized few are also
    // held, so that deleting and re-creating the same font does not open its faces again.
    struct Cache {
        std::unordered_map<FontRequest, std::weak_ptr<RealizedFont>, FontRequestHash> byRequest;
        std::deque<std::shared_ptr<RealizedFont>> recent;
    };
    static Cache& cache = *new Cache; // never destroyed: fonts may outlive static destruction
    constexpr std::size_t kRecent = 8;

    // Held across the whole lookup and creation, so two threads cannot realize the same request
    // twice. The RealizedFont constructor and destructor take the same lock on this thread, so it
    // has to be recursive.
    std::lock_guard lock(fontEngineLock());
    // An entry whose font has died fails to lock and is replaced below. A hit does not move the
    // font forward in recent, which is ordered by creation.
    if (auto it = cache.byRequest.find(request); it != cache.byRequest.end()) {
        if (std::shared_ptr<RealizedFont> font = it->second.lock())
            return font;
    }
    auto font = std::make_shared<RealizedFont>(request);
    // Dead entries are swept only once the map exceeds 32, which spares most calls the walk.
    // Entries of living fonts stay, so the map may remain larger.
    if (cache.byRequest.size() > 4 * kRecent)
        std::erase_if(cache.byRequest, [](const auto& entry) { return entry.second.expired(); });
    cache.byRequest[request] = font;
    cache.recent.push_front(font);
    // Dropping the oldest may destroy that font right here, unless someone else still holds it.
    if (cache.recent.size() > kRecent)
        cache.recent.pop_back();
    return font;
}

} // namespace gdi
