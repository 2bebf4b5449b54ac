// The choice of font files through fontconfig: the face for a family name, weight and slant, and
// for per-character fallback the face that has a given code point, taken in the order fontconfig
// ranks the installed faces for the same request. Family names go in as FC_FAMILY values, never
// through the pattern-name parser, so a stored name such as "Arial:bold" is a name, not syntax.
// Aliases come from fontconfig's configuration: "Times New Roman" resolves to a metric-compatible
// face where one is installed. Start at FontMatcher::match.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdi {

// One face in one file, with the properties fontconfig reports for it. For a match, weight and
// slant are after fontconfig's own synthesis rules, which may call an upright regular face
// bold or oblique; the face's tables (ScaledFace) say what it really is.
struct FaceLocation {
    std::string file;
    int index = 0;       // face index in the file (collections, named instances)
    std::string family;  // the face's own family name
    int weight = 400;    // on the 100..900 scale
    bool italic = false; // italic or oblique design
    friend bool operator==(const FaceLocation&, const FaceLocation&) = default;
};

class FontMatcher {
public:
    static FontMatcher& instance();
    ~FontMatcher();

    // The best face for the request (empty family: the default face), or nothing when fontconfig
    // knows no fonts at all. `weight` is on the 100..900 scale.
    std::optional<FaceLocation> match(const std::string& family, int weight, bool italic);

    // The first face, in fontconfig's order of preference for the request, that has `cp`;
    // nothing when no installed face has it. Answers are cached.
    std::optional<FaceLocation> faceFor(char32_t cp, const std::string& family, int weight,
                                        bool italic);

    // The family names of all installed faces, sorted, each once.
    std::vector<std::string> families();

    // Let go of fontconfig's configuration and font list, and of the cached fallback answers,
    // until the next query loads them again: for a program that is done choosing its fonts.
    void release();

private:
    // Loads fontconfig's configuration when it is not loaded; whether there is one.
    bool ready();
    FontMatcher();
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace gdi
