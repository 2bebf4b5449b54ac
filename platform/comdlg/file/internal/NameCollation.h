// The order of names in the file dialog: as the user's locale sorts text (the C library's
// collation for the LC_COLLATE of the environment: LC_ALL, LC_COLLATE, LANG), with runs of digits
// compared by their value ("page2" before "page10"). In a French locale "été.bmp" sorts among the
// e's; under the C locale, or one that is not installed, letters compare without regard to case
// and other bytes by their value. Names equal in that order keep a fixed one (their bytes).
#pragma once

#include <locale.h>

#include <string>

namespace comdlg {

class NameCollation {
public:
    // The collation of the environment's locale, looked up now.
    NameCollation();
    ~NameCollation();
    NameCollation(const NameCollation&) = delete;
    NameCollation& operator=(const NameCollation&) = delete;

    bool less(const std::string& a, const std::string& b) const;
    // Whether the environment's locale was found and collates on its own (not C or POSIX).
    bool localeCollates() const { return m_locale != nullptr; }

private:
    int compareText(const std::string& a, const std::string& b) const;
    int compare(const std::string& a, const std::string& b) const;

    locale_t m_locale = nullptr;
};

} // namespace comdlg
