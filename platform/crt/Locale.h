// The run time's locale: setlocale over two built-in locales, "C" and "Japanese". Only LC_TIME
// changes what the run time does (strftime's names and forms, TimeLocale below); the other
// categories are kept by name so that setlocale answers for them as it should. Text is UTF-8 in
// every locale, so there is no code page to choose.
//
// - Names are matched without regard to case. "C", "POSIX", "C.UTF-8" are the C locale;
//   "Japanese", "Japanese_Japan", "ja", "ja_JP", "ja-JP", "jpn", each optionally with ".UTF-8" or
//   ".utf8" (so "ja_JP.UTF-8" and "Japanese_Japan.utf8"), are the Japanese one. Other code pages
//   and unknown names are refused with null, leaving the locale as it was.
// - setlocale answers "C" or "Japanese_Japan.utf8"; for LC_ALL with categories set apart, the
//   list "LC_COLLATE=...;LC_CTYPE=...;LC_MONETARY=...;LC_NUMERIC=...;LC_TIME=...", which
//   setlocale(LC_ALL, ...) accepts back.
// - "" takes the locale from the run time's environment: LC_ALL, then the category's own
//   variable, then LANG; the C locale when none of them names a known locale.
// - The categories are the C library's LC_ALL, LC_COLLATE, LC_CTYPE, LC_MONETARY, LC_NUMERIC
//   and LC_TIME values (the macros of <clocale>); any other category is refused with null.
#pragma once

#include <clocale>

namespace crt {

// Sets (or, for a null `locale`, asks) the locale of `category`; returns the name in force
// after the call, in static storage that the next call may change, or null on refusal.
char* setlocale(int category, const char* locale);

} // namespace crt
