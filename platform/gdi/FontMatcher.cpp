// fontconfig queries behind FontMatcher; see FontMatcher.h.
//
// For fallback, fontconfig sorts all faces once per (family, weight, slant) with FcFontSort,
// trimmed to the faces that add coverage; a code point is then looked up by walking that list and
// asking each face's character set, and the answer is remembered per code point.
#include "platform/gdi/internal/FontMatcher.h"

#include "platform/gdi/internal/FontEngineLock.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace gdi {

namespace {

// Lets a unique_ptr own a pattern, so early returns release it. Use it only for patterns the
// caller owns, not for those that sit inside a font set.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// Destroying a set also releases the patterns in it, so pointers taken from `fonts` must not
// outlive it.
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// Converts to fontconfig's own weight scale, where 400 becomes 80 and 700 becomes 200. Zero and
// negative weights count as 400, and anything above 1000 is held at 1000.
int toFontconfigWeight(int weight) {
    return FcWeightFromOpenType(std::clamp(weight <= 0 ? 400 : weight, 1, 1000));
}

// Builds the query that both match and faceFor start from; null when fontconfig cannot create a
// pattern. An empty family is left out, so the substitution rules choose one.
PatternPtr requestPattern(FcConfig* config, const std::string& family, int weight, bool italic) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return nullptr;
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, toFontconfigWeight(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must run before matching or sorting: the first applies the
    // configuration's rules, such as family aliases, and the second fills in properties still
    // unset.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// Only the file is required. A missing index, family, weight or slant leaves that field at its
// FaceLocation default. The strings read here still belong to the pattern.
std::optional<FaceLocation> locationOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
        return std::nullopt;
    FaceLocation location;
    location.file = reinterpret_cast<const char*>(file);
    int value = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &value) == FcResultMatch)
        location.index = value;
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
        location.family = reinterpret_cast<const char*>(family);
    if (FcPatternGetInteger(font, FC_WEIGHT, 0, &value) == FcResultMatch)
        location.weight = FcWeightToOpenType(value);
    // Oblique faces count as italic too, since only the roman slant is excluded.
    if (FcPatternGetInteger(font, FC_SLANT, 0, &value) == FcResultMatch)
        location.italic = value != FC_SLANT_ROMAN;
    return location;
}

using RequestKey = std::tuple<std::string, int, bool>;

// The sorted faces for one request and the code points already looked up in them.
struct FallbackList {
    // Null when the query or the sort failed; each lookup in the list then answers nothing.
    FontSetPtr fonts;
    // Misses are stored as well, as an empty optional, so a code point without a face is searched
    // for only once.
    std::unordered_map<char32_t, std::optional<FaceLocation>> answers;
};

} // namespace

struct FontMatcher::State {
    FcConfig* config = nullptr; // null when fontconfig could not be set up, or not loaded yet
    // Tells a failed load from one not yet tried, since `config` is null in both cases.
    bool loaded = false;
    std::map<RequestKey, FallbackList> fallbacks;
};

FontMatcher& FontMatcher::instance() {
    static FontMatcher matcher;
    return matcher;
}

FontMatcher::FontMatcher() : m_state(std::make_unique<State>()) {}

FontMatcher::~FontMatcher() {
    // Cleared by hand because the members are destroyed only after this body, when the
    // configuration would already be gone.
    m_state->fallbacks.clear();
    if (m_state->config)
        FcConfigDestroy(m_state->config);
}

// Loads the configuration on first use. A failure is remembered and not retried until release()
// resets the flag. Callers hold the font engine lock, which guards this state.
bool FontMatcher::ready() {
    if (!m_state->loaded) {
        m_state->config = FcInitLoadConfigAndFonts();
        m_state->loaded = true;
    }
    return m_state->config != nullptr;
}

// Returns the matcher to its unloaded state; the next query loads the configuration again and
// rebuilds its lists.
void FontMatcher::release() {
    std::lock_guard lock(fontEngineLock());
    // The fallback lists hold patterns of the configuration's caches: they go first.
    m_state->fallbacks.clear();
    if (m_state->config)
        FcConfigDestroy(m_state->config);
    m_state->config = nullptr;
    m_state->loaded = false;
}

std::optional<FaceLocation> FontMatcher::match(const std::string& family, int weight, bool italic) {
    std::lock_guard lock(fontEngineLock());
    if (!ready())
        return std::nullopt;
    PatternPtr pattern = requestPattern(m_state->config, family, weight, italic);
    if (!pattern)
        return std::nullopt;
    FcResult result = FcResultNoMatch;
    // FcFontMatch returns the closest face, not necessarily the requested family, in a new pattern
    // that is owned here.
    PatternPtr font(FcFontMatch(m_state->config, pattern.get(), &result));
    if (!font)
        return std::nullopt;
    return locationOf(font.get());
}

std::optional<FaceLocation> FontMatcher::faceFor(char32_t cp, const std::string& family, int weight,
                                                 bool italic) {
    std::lock_guard lock(fontEngineLock());
    if (!ready())
        return std::nullopt;
    // The weight is normalized as in toFontconfigWeight, so requests for 0 and 400 share one
    // sorted list.
    const RequestKey key{family, weight <= 0 ? 400 : weight, italic};
    auto it = m_state->fallbacks.find(key);
    if (it == m_state->fallbacks.end()) {
        FallbackList list;
        if (PatternPtr pattern = requestPattern(m_state->config, family, weight, italic)) {
            FcResult result = FcResultNoMatch;
            list.fonts.reset(FcFontSort(m_state->config, pattern.get(), FcTrue, nullptr, &result));
        }
        // The list is stored even if sorting failed, so the same request does not sort again
        // before release().
        it = m_state->fallbacks.emplace(key, std::move(list)).first;
    }
    FallbackList& list = it->second;
    if (auto known = list.answers.find(cp); known != list.answers.end())
        return known->second;

    std::optional<FaceLocation> answer;
    // Faces come in order of closeness to the request, so the first one holding the character
    // wins. A face without a file gives no location, and the walk goes on to the next.
    for (int i = 0; list.fonts && i < list.fonts->nfont && !answer; ++i) {
        FcCharSet* charset = nullptr;
        FcPattern* font = list.fonts->fonts[i];
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
            FcCharSetHasChar(charset, static_cast<FcChar32>(cp)))
            answer = locationOf(font);
    }
    list.answers.emplace(cp, answer);
    return answer;
}

// The empty pattern matches every font, and only the family property is asked for. The set removes
// duplicates and sorts the names; a face with several family names contributes just its first. The
// result is empty when fontconfig is unavailable.
std::vector<std::string> FontMatcher::families() {
    std::lock_guard lock(fontEngineLock());
    std::set<std::string> names;
    if (ready()) {
        PatternPtr pattern(FcPatternCreate());
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        if (pattern && objects) {
            FontSetPtr fonts(FcFontList(m_state->config, pattern.get(), objects));
            for (int i = 0; fonts && i < fonts->nfont; ++i) {
                FcChar8* family = nullptr;
                if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch &&
                    family)
                    names.insert(reinterpret_cast<const char*>(family));
            }
        }
        if (objects)
            FcObjectSetDestroy(objects);
    }
    return {names.begin(), names.end()};
}

} // namespace gdi
