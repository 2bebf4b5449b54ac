// The fonts the font dialog offers, from fontconfig: the families of scalable faces and, for each
// family, its real styles ("Regular", "Bold", "SemiBold", "Italic"...) with the weight and slant
// the face reports, so that a semibold face is chosen as 600 and a black one as 900. With
// latinTextOnly the families are those whose faces cover Latin text and are no symbol fonts
// (symbol fonts map letters to other signs: a symbol character map or a custom built-in
// encoding). Start at fontCatalogue.
#pragma once

#include <string>
#include <vector>

namespace comdlg {

struct FontStyle {
    std::string name; // the face's own style name, in English where it has one
    int weight = 400; // 100..900, as the face reports it
    bool italic = false;
};

struct FontFamily {
    std::string name;
    std::vector<FontStyle> styles; // upright before italic, each by weight
};

// The installed families, sorted case-insensitively; read once per process and kept.
const std::vector<FontFamily>& fontCatalogue(bool latinTextOnly);

// The family of that name (case-insensitive), or null.
const FontFamily* findFamily(const std::vector<FontFamily>& families, const std::string& name);
// The family fontconfig draws a name with ("Times New Roman" may be drawn with a
// metric-compatible face); empty when it knows no fonts.
std::string resolvedFamily(const std::string& name);
// The style of that name (case-insensitive), or null.
const FontStyle* findStyle(const FontFamily& family, const std::string& name);
// The style nearest to weight and slant: the slant first, then the nearest weight.
const FontStyle* nearestStyle(const FontFamily& family, int weight, bool italic);

// Case-insensitive ordering and equality of ASCII-cased names.
bool lessNoCase(const std::string& a, const std::string& b);
bool equalNoCase(const std::string& a, const std::string& b);

} // namespace comdlg
