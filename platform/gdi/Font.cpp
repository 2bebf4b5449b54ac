/*
 * Makes font objects from logical fonts and realizes them on demand. The creation calls only store
 * a LOGFONTA in a gdi::Font and add it to the object table. The costlier step waits until
 * realized() is first called, which turns the stored description into a FontRequest and keeps the
 * result.
 */
#include "platform/gdi/internal/Font.h"

#include "platform/gdi/internal/RealizedFont.h"

#include <cstring>

namespace gdi {

namespace {

FontRequest requestFor(const LOGFONTA& lf) {
    FontRequest r;
    r.height = lf.lfHeight;
    r.width = lf.lfWidth;
    r.escapement = lf.lfEscapement;
    r.orientation = lf.lfOrientation;
    r.weight = lf.lfWeight;
    r.italic = lf.lfItalic;
    r.underline = lf.lfUnderline;
    r.strikeOut = lf.lfStrikeOut;
    r.charSet = lf.lfCharSet;
    r.outPrecision = lf.lfOutPrecision;
    r.clipPrecision = lf.lfClipPrecision;
    r.quality = lf.lfQuality;
    r.pitchAndFamily = lf.lfPitchAndFamily;
    // The length is bounded because a name may fill the whole array with no terminator; strnlen
    // then stops at 32.
    r.faceName.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    return r;
}

LOGFONTA makeLogical(int height, int width, int escapement, int orientation, int weight,
                     DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                     DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                     LPCSTR faceName) {
    // Zeroing the structure matters for the name: strncpy below copies at most 31 characters, so
    // the last byte stays the terminator, and a null faceName leaves an empty name.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // The style flags are bytes of the logical font: their low 8 bits are kept as given.
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return lf;
}

} // namespace

// The result is kept for later calls, so a change to `logical` after the first call has no effect
// on it.
const RealizedFont& Font::realized() {
    if (!m_realized)
        m_realized = realizeFont(requestFor(logical));
    return *m_realized;
}

// Stock fonts differ from created ones by the `stock` flag, set before the object enters the
// table. Apart from face, height, weight and character set, the fields are zero.
HGDIOBJ makeStockFont(const char* face, int height, int weight) {
    auto font = std::make_unique<Font>();
    font->logical =
        makeLogical(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    font->stock = true;
    return ObjectTable::instance().add(std::move(font));
}

} // namespace gdi

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    auto font = std::make_unique<gdi::Font>();
    font->logical = gdi::makeLogical(height, width, escapement, orientation, weight, italic,
                                     underline, strikeOut, charSet, outPrecision, clipPrecision,
                                     quality, pitchAndFamily, faceName);
    return gdi::addObject<HFONT>(std::move(font));
}

HFONT CreateFontIndirectA(const LOGFONTA* logical) {
    if (!logical)
        return nullptr;
    auto font = std::make_unique<gdi::Font>();
    // The caller's structure is copied whole, so it need not outlive the call. Its name may lack a
    // terminator, so the last byte is forced to zero: a name filling all 32 bytes loses its final
    // character.
    font->logical = *logical;
    font->logical.lfFaceName[LF_FACESIZE - 1] = '\0';
    return gdi::addObject<HFONT>(std::move(font));
}
