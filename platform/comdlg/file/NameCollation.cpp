// The file dialog's order of names; see internal/NameCollation.h.
#include "platform/comdlg/file/internal/NameCollation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace comdlg {

namespace {

// Tests ASCII digits only, whatever the locale, so bytes of multibyte characters count as text.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The locale name the C library would take for LC_COLLATE from the environment.
std::string collateName() {
    // A variable that is set but empty is passed over like an unset one.
    for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "C";
}

bool isPlainLocale(const std::string& name) {
    return name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

} // namespace

// For a plain locale nothing is loaded and compareText folds case itself, because C order would
// put "Zebra" before "apple". If newlocale fails it returns null, which leads to the same
// fallback.
NameCollation::NameCollation() {
    if (isPlainLocale(collateName()))
        return;
    m_locale = newlocale(LC_COLLATE_MASK, "", static_cast<locale_t>(nullptr));
}

NameCollation::~NameCollation() {
    if (m_locale)
        freelocale(m_locale);
}

int NameCollation::compareText(const std::string& a, const std::string& b) const {
    if (m_locale) {
        const int c = strcoll_l(a.c_str(), b.c_str(), m_locale);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // The cast matters: tolower is undefined for negative values, which bytes above 127 have
        // where char is signed.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Names as runs of digits and runs of the rest, compared run by run.
int NameCollation::compare(const std::string& a, const std::string& b) const {
    // i and j always stand at the start of a run. For "img9" and "img10" the "img" runs tie, then
    // the one-digit number sorts before the two-digit one.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digits = isDigit(a[i]);
        if (digits != isDigit(b[j]))
            return compareText(a.substr(i), b.substr(j));
        std::size_t ie = i, je = j;
        while (ie < a.size() && isDigit(a[ie]) == digits)
            ++ie;
        while (je < b.size() && isDigit(b[je]) == digits)
            ++je;
        if (digits) {
            std::size_t is = i, js = j;
            // Leading zeros are skipped so that the count of remaining digits ranks the numbers:
            // "007" ties with "7". Nothing is converted to an integer, so long digit runs cannot
            // overflow.
            while (is < ie && a[is] == '0')
                ++is;
            while (js < je && b[js] == '0')
                ++js;
            if (ie - is != je - js)
                return ie - is < je - js ? -1 : 1;
            // With equal lengths, character order is numeric order.
            if (const int c = a.compare(is, ie - is, b, js, je - js); c != 0)
                return c < 0 ? -1 : 1;
        } else {
            const std::string x = a.substr(i, ie - i);
            const std::string y = b.substr(j, je - j);
            const std::size_t shorter = std::min(x.size(), y.size());
            // "clock" then digits against "clock.bmp": the rest decides, as text.
            if (x.size() != y.size() &&
                compareText(x.substr(0, shorter), y.substr(0, shorter)) == 0)
                return compareText(a.substr(i), b.substr(j));
            if (const int c = compareText(x, y); c != 0)
                return c;
        }
        i = ie;
        j = je;
    }
    // All runs so far tied, so the name that has run out goes first: "img" before "img2".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

// Names that compare as equal, such as "img01" and "img1", are settled by their bytes, here
// "img01" first. Two different names therefore never tie, and the listing does not depend on the
// order readdir gave.
bool NameCollation::less(const std::string& a, const std::string& b) const {
    if (const int c = compare(a, b); c != 0)
        return c < 0;
    return a < b;
}

} // namespace comdlg
