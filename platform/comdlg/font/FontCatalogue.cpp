// The font dialog's catalogue; see internal/FontCatalogue.h.
//
// One FcFontList over the scalable faces gives every face with its family, style, weight,
// slant, width and character set. A face is named by the family and style names fontconfig
// marks as English (the first otherwise). Faces of another width than normal are left out of a
// family that has normal ones: a LOGFONT cannot ask for a width, so a "Condensed Bold" would
// come back as the normal Bold. Styles that repeat a name, or a weight and slant, are the same
// face in another file format and are listed once.
#include "platform/comdlg/font/internal/FontCatalogue.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace comdlg {

namespace {

struct RawFace {
    std::string family;
    FontStyle style;
    int width = FC_WIDTH_NORMAL;
};

// The value of a multi-valued string property whose language property says "en" (the first
// value when none does).
std::string englishValue(FcPattern* font, const char* object, const char* langObject) {
    FcChar8* value = nullptr;
    int chosen = 0;
    FcChar8* lang = nullptr;
    for (int i = 0; FcPatternGetString(font, langObject, i, &lang) == FcResultMatch; ++i) {
        if (lang && std::string(reinterpret_cast<const char*>(lang)) == "en") {
            chosen = i;
            break;
        }
    }
    if (FcPatternGetString(font, object, chosen, &value) != FcResultMatch &&
        FcPatternGetString(font, object, 0, &value) != FcResultMatch)
        return {};
    return value ? reinterpret_cast<const char*>(value) : "";
}

bool coversLatinLetters(FcPattern* font) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !charset)
        return false;
    for (FcChar32 c = 'A'; c <= 'Z'; ++c)
        if (!FcCharSetHasChar(charset, c) || !FcCharSetHasChar(charset, c - 'A' + 'a'))
            return false;
    for (FcChar32 c = '0'; c <= '9'; ++c)
        if (!FcCharSetHasChar(charset, c))
            return false;
    return true;
}

// A symbol font by its character maps: a symbol map, or a custom built-in encoding (how
// PostScript symbol and dingbat fonts carry their signs on letter codes).
class SymbolProbe {
public:
    SymbolProbe() {
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }
    ~SymbolProbe() {
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    SymbolProbe(const SymbolProbe&) = delete;
    SymbolProbe& operator=(const SymbolProbe&) = delete;

    bool isSymbol(FcPattern* font) {
        FcBool symbol = FcFalse;
        if (FcPatternGetBool(font, FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol)
            return true;
        FcChar8* file = nullptr;
        int index = 0;
        if (!m_library || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
            return false;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FT_Face face = nullptr;
        if (FT_New_Face(m_library, reinterpret_cast<const char*>(file), index & 0xFFFF, &face))
            return false;
        bool answer = false;
        for (int i = 0; i < face->num_charmaps; ++i) {
            const FT_Encoding encoding = face->charmaps[i]->encoding;
            if (encoding == FT_ENCODING_MS_SYMBOL || encoding == FT_ENCODING_ADOBE_CUSTOM)
                answer = true;
        }
        FT_Done_Face(face);
        return answer;
    }

private:
    FT_Library m_library = nullptr;
};

// The fontconfig set-up the catalogue reads, loaded once and released at exit.
FcConfig* catalogueConfig() {
    struct Holder {
        FcConfig* config = FcInitLoadConfigAndFonts();
        ~Holder() {
            if (config)
                FcConfigDestroy(config);
        }
    };
    static Holder holder;
    return holder.config;
}

std::vector<RawFace> listFaces(bool latinTextOnly) {
    std::vector<RawFace> faces;
    FcConfig* config = catalogueConfig();
    if (!config)
        return faces;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_WEIGHT, FC_SLANT,
                         FC_WIDTH, FC_FILE, FC_INDEX, FC_CHARSET, FC_SYMBOL, FC_VARIABLE, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    SymbolProbe probe;
    std::map<std::string, bool> symbolFamilies;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcBool variable = FcFalse;
        if (FcPatternGetBool(font, FC_VARIABLE, 0, &variable) == FcResultMatch && variable)
            continue; // its named instances are listed one by one
        RawFace face;
        face.family = englishValue(font, FC_FAMILY, FC_FAMILYLANG);
        if (face.family.empty())
            continue;
        if (latinTextOnly) {
            if (!coversLatinLetters(font))
                continue;
            // Being a symbol font is a matter of the family: its first face is opened to see.
            auto [known, first] = symbolFamilies.try_emplace(face.family, false);
            if (first)
                known->second = probe.isSymbol(font);
            if (known->second)
                continue;
        }
        face.style.name = englishValue(font, FC_STYLE, FC_STYLELANG);
        int value = 0;
        if (FcPatternGetInteger(font, FC_WEIGHT, 0, &value) == FcResultMatch)
            face.style.weight = std::clamp(FcWeightToOpenType(value), 100, 900);
        if (FcPatternGetInteger(font, FC_SLANT, 0, &value) == FcResultMatch)
            face.style.italic = value != FC_SLANT_ROMAN;
        if (FcPatternGetInteger(font, FC_WIDTH, 0, &value) == FcResultMatch)
            face.width = value;
        if (face.style.name.empty())
            face.style.name = face.style.italic ? "Italic" : "Regular";
        faces.push_back(std::move(face));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return faces;
}

std::vector<FontFamily> buildCatalogue(bool latinTextOnly) {
    std::map<std::string, std::vector<RawFace>, decltype(&lessNoCase)> byFamily(&lessNoCase);
    for (RawFace& face : listFaces(latinTextOnly))
        byFamily[face.family].push_back(std::move(face));

    std::vector<FontFamily> families;
    for (auto& [name, faces] : byFamily) {
        const bool hasNormal = std::any_of(faces.begin(), faces.end(), [](const RawFace& f) {
            return f.width == FC_WIDTH_NORMAL;
        });
        // Keep the order stable: the same face in two formats keeps one listing whatever order
        // fontconfig gave.
        std::stable_sort(faces.begin(), faces.end(), [](const RawFace& a, const RawFace& b) {
            if (a.style.italic != b.style.italic)
                return !a.style.italic;
            if (a.style.weight != b.style.weight)
                return a.style.weight < b.style.weight;
            return a.style.name < b.style.name;
        });
        FontFamily family;
        family.name = faces.front().family;
        for (const RawFace& face : faces) {
            if (hasNormal && face.width != FC_WIDTH_NORMAL)
                continue;
            const bool repeated =
                std::any_of(family.styles.begin(), family.styles.end(), [&](const FontStyle& s) {
                    return equalNoCase(s.name, face.style.name) ||
                           (s.weight == face.style.weight && s.italic == face.style.italic);
                });
            if (!repeated)
                family.styles.push_back(face.style);
        }
        if (!family.styles.empty())
            families.push_back(std::move(family));
    }
    return families;
}

} // namespace

bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const std::vector<FontFamily>& fontCatalogue(bool latinTextOnly) {
    if (latinTextOnly) {
        static const std::vector<FontFamily> latin = buildCatalogue(true);
        return latin;
    }
    static const std::vector<FontFamily> all = buildCatalogue(false);
    return all;
}

std::string resolvedFamily(const std::string& name) {
    FcConfig* config = catalogueConfig();
    if (!config || name.empty())
        return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config, pattern, &result);
    std::string family;
    if (font) {
        family = englishValue(font, FC_FAMILY, FC_FAMILYLANG);
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pattern);
    return family;
}

const FontFamily* findFamily(const std::vector<FontFamily>& families, const std::string& name) {
    for (const FontFamily& family : families)
        if (equalNoCase(family.name, name))
            return &family;
    return nullptr;
}

const FontStyle* findStyle(const FontFamily& family, const std::string& name) {
    for (const FontStyle& style : family.styles)
        if (equalNoCase(style.name, name))
            return &style;
    return nullptr;
}

const FontStyle* nearestStyle(const FontFamily& family, int weight, bool italic) {
    const FontStyle* best = nullptr;
    auto cost = [&](const FontStyle& s) {
        return (s.italic != italic ? 10000 : 0) + std::abs(s.weight - (weight <= 0 ? 400 : weight));
    };
    for (const FontStyle& style : family.styles)
        if (!best || cost(style) < cost(*best))
            best = &style;
    return best;
}

} // namespace comdlg
