/*
 * Holds one locale pointer per category and lets setlocale query or change them, choosing between
 * two built-in tables. A request goes through findLocale for a plain name, readList for a list
 * with '=' or fromEnvironment for an empty name, and is stored only once it has been fully
 * resolved, so a refused call changes nothing. The reply is put in a buffer shared by successive
 * calls. currentTimeLocale reads the LC_TIME entry of the same array.
 */
#include "platform/crt/Locale.h"

#include "platform/crt/Environment.h"
#include "platform/crt/internal/TimeLocale.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace crt {
namespace {

constexpr TimeLocale CLocale = {
    "C",
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September",
     "October", "November", "December"},
    "AM",
    "PM",
    "%m/%d/%y",
    "%H:%M:%S",
    "%a %b %e %H:%M:%S %Y",
    "%A, %B %#d, %Y",
    "%A, %B %#d, %Y %H:%M:%S",
    "%I:%M:%S %p",
};

// Filled by position, so the strings must stay in TimeLocale's order. The name has to be one
// findLocale accepts, since callers may hand setlocale's reply back to restore a locale.
constexpr TimeLocale JapaneseLocale = {
    "Japanese_Japan.utf8",
    {"日", "月", "火", "水", "木", "金", "土"},
    {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
    {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
    {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
    "午前",
    "午後",
    "%Y/%m/%d",
    "%H:%M:%S",
    "%Y/%m/%d %H:%M:%S",
    "%Y年%#m月%#d日",
    "%Y年%#m月%#d日 %H:%M:%S",
    "%p%I:%M:%S",
};

// The categories in the order of the LC_ALL list.
struct Category {
    int id;
    const char* name;
};
constexpr Category Categories[] = {{LC_COLLATE, "LC_COLLATE"},
                                   {LC_CTYPE, "LC_CTYPE"},
                                   {LC_MONETARY, "LC_MONETARY"},
                                   {LC_NUMERIC, "LC_NUMERIC"},
                                   {LC_TIME, "LC_TIME"}};
constexpr std::size_t CategoryCount = std::size(Categories);
// Relies on LC_TIME being the last entry of Categories.
constexpr std::size_t TimeIndex = CategoryCount - 1;

// The categories start as "C" at first use, whatever the environment says; its variables count
// only when setlocale is given an empty name.
std::array<const TimeLocale*, CategoryCount>& inForce() {
    static std::array<const TimeLocale*, CategoryCount> locales = [] {
        std::array<const TimeLocale*, CategoryCount> all;
        all.fill(&CLocale);
        return all;
    }();
    return locales;
}

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool isOneOf(std::string_view s, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (sameText(s, n))
            return true;
    return false;
}

// language[_territory][.codeset], with '-' also separating the territory.
const TimeLocale* findLocale(std::string_view name) {
    std::string_view codeset;
    // The codeset is cut off first, so that the territory does not include it:
    // "Japanese_Japan.utf8" gives codeset "utf8", then territory "Japan" and language "Japanese".
    // A dot with nothing after it is refused.
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
        codeset = name.substr(dot + 1);
        name = name.substr(0, dot);
        if (!isOneOf(codeset, {"UTF-8", "utf8"}))
            return nullptr;
    }
    std::string_view territory;
    if (const std::size_t sep = name.find_first_of("_-"); sep != std::string_view::npos) {
        territory = name.substr(sep + 1);
        name = name.substr(0, sep);
        if (territory.empty())
            return nullptr;
    }
    // C takes no territory but may carry a codeset: "C.UTF-8" is accepted and answers as plain
    // "C".
    if (isOneOf(name, {"C", "POSIX"}) && territory.empty())
        return &CLocale;
    if (isOneOf(name, {"Japanese", "ja", "jpn"}) &&
        (territory.empty() || isOneOf(territory, {"Japan", "JP"})))
        return &JapaneseLocale;
    return nullptr;
}

// The locale "" stands for, for the category at `index`.
const TimeLocale* fromEnvironment(std::size_t index) {
    // The first variable that is set and not empty decides, even when its locale is unknown: with
    // LC_ALL as "fr_FR" the result is C and LANG is not consulted. The result is therefore never
    // null.
    for (const char* variable : {"LC_ALL", Categories[index].name, "LANG"}) {
        const char* value = crt::getenv(variable);
        if (value && *value)
            return findLocale(value) ? findLocale(value) : &CLocale;
    }
    return &CLocale;
}

// Reads an LC_ALL list back into one locale per category; false when anything is amiss.
bool readList(std::string_view list, std::array<const TimeLocale*, CategoryCount>& out) {
    // Categories the list leaves out keep their present locale; one named twice takes the later.
    out = inForce();
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(';'), list.size());
        const std::string_view item = list.substr(0, end);
        list = end < list.size() ? list.substr(end + 1) : std::string_view();
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            return false;
        const TimeLocale* locale = findLocale(item.substr(eq + 1));
        bool named = false;
        for (std::size_t i = 0; i < CategoryCount; ++i) {
            if (item.substr(0, eq) == Categories[i].name) {
                out[i] = locale;
                named = true;
            }
        }
        // An unknown locale has by now put a null in out, so the caller must discard out when this
        // returns false.
        if (!named || !locale)
            return false;
    }
    return true;
}

// The returned text lasts until the next answer overwrites it, so a caller that wants to restore a
// locale later must copy it.
char* answer(std::string text) {
    static std::string last;
    last = std::move(text);
    return last.data();
}

char* nameOfAll() {
    const auto& locales = inForce();
    bool same = true;
    // Each locale exists as one object, so comparing pointers is enough.
    for (const TimeLocale* l : locales)
        same = same && l == locales[0];
    if (same)
        return answer(locales[0]->name);
    std::string list;
    for (std::size_t i = 0; i < CategoryCount; ++i) {
        if (i)
            list += ';';
        list += Categories[i].name;
        list += '=';
        list += locales[i]->name;
    }
    return answer(std::move(list));
}

} // namespace

char* setlocale(int category, const char* locale) {
    auto& locales = inForce();
    if (category == LC_ALL) {
        if (locale) {
            std::array<const TimeLocale*, CategoryCount> chosen;
            const std::string_view name(locale);
            if (name.find('=') != std::string_view::npos) {
                if (!readList(name, chosen))
                    return nullptr;
            } else {
                const TimeLocale* one = findLocale(name);
                if (!one && !name.empty())
                    return nullptr;
                for (std::size_t i = 0; i < CategoryCount; ++i)
                    chosen[i] = one ? one : fromEnvironment(i);
            }
            locales = chosen;
        }
        return nameOfAll();
    }
    for (std::size_t i = 0; i < CategoryCount; ++i) {
        if (Categories[i].id != category)
            continue;
        if (locale) {
            // A null can come only from an explicit name here, as fromEnvironment falls back to C.
            const TimeLocale* one = *locale ? findLocale(locale) : fromEnvironment(i);
            if (!one)
                return nullptr;
            locales[i] = one;
        }
        return answer(locales[i]->name);
    }
    return nullptr;
}

const TimeLocale& currentTimeLocale() {
    return *inForce()[TimeIndex];
}

} // namespace crt
