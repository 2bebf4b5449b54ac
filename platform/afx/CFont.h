// A font wrapper: CreateFont with the usual fourteen arguments, CreateFontIndirect, and the
// logical font back with GetLogFont.
#pragma once

#include "platform/afx/CGdiObject.h"
#include "platform/gdi/Font.h"

// Wraps an HFONT held in the base class's m_hObject. Both creation methods pass the new GDI font
// to attachNew and return its result, so a caller learns there whether the font was made.
class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont() = default;
    // Lends the handle for GDI calls; the wrapper keeps holding it.
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font) { return fromHandleAs<CFont>(font); }

    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
        return attachNew(::CreateFontA(height, width, escapement, orientation, weight, italic,
                                       underline, strikeOut, charSet, outPrecision, clipPrecision,
                                       quality, pitchAndFamily, faceName));
    }
    BOOL CreateFontIndirect(const LOGFONTA* logical) {
        return attachNew(::CreateFontIndirectA(logical));
    }
    int GetLogFont(LOGFONTA* logical) const {
        // The size passed is that of a whole LOGFONTA, so `logical` must point to a complete one.
        return GetObject(static_cast<int>(sizeof(LOGFONTA)), logical);
    }
};
