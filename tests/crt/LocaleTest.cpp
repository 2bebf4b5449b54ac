// setlocale: the names each built-in locale answers to, what it answers, refusals that leave the
// locale as it was, categories set apart and read back, "" from the run time's environment, and
// that only LC_TIME changes strftime.
#include "CrtFixture.h"

#include <string>

namespace {

using namespace crtTest;

// The one spelling setlocale answers with, whichever accepted name was used to ask for it.
constexpr const char* Japanese = "Japanese_Japan.utf8";

// Gives the tests a suite name of their own. The base class puts the locale and zone back around
// each test, but of the environment it sets only TZ.
class Locale : public CrtTest {};

TEST_F(Locale, KnowsTheUsualSpellings) {
    const struct {
        const char* name;
        const char* answer;
    } cases[] = {
        {"Japanese", Japanese},
        {"japanese", Japanese},
        {"Japanese_Japan", Japanese},
        {"Japanese_Japan.utf8", Japanese},
        {"ja", Japanese},
        {"ja_JP", Japanese},
        {"ja-JP", Japanese},
        {"ja_JP.UTF-8", Japanese},
        {"ja_JP.utf8", Japanese},
        {"JPN", Japanese},
        {"C", "C"},
        {"POSIX", "C"},
        {"C.UTF-8", "C"},
        {"c.utf8", "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Going back to C first means the answer belongs to this spelling and is not left over
        // from the case before.
        ASSERT_NE(crt::setlocale(LC_ALL, "C"), nullptr);
        const char* answer = crt::setlocale(LC_ALL, c.name);
        ASSERT_NE(answer, nullptr);
        EXPECT_STREQ(answer, c.answer);
        // A null name only reads the setting; this shows that LC_ALL reached a single category
        // too.
        EXPECT_STREQ(crt::setlocale(LC_TIME, nullptr), c.answer);
    }
}

TEST_F(Locale, RefusesOthersAndKeepsItsLocale) {
    // Starting from Japanese makes a refusal that fell back to C show up.
    ASSERT_STREQ(crt::setlocale(LC_ALL, "Japanese"), Japanese);
    // Among these are a known language with a wrong country or code page, half names, and lists.
    // In the last list the first entry is valid, yet the bad second one must make the whole list
    // fail with nothing applied.
    for (const char* name : {"French", "fr_FR.UTF-8", "ja_JP.eucJP", "Japanese_Japan.932",
                             "Japanese_France", "ja_", "_JP", ".utf8", "C_JP", "Japanese@x",
                             "LC_TIME=Klingon", "LC_TIME", "LC_TIME=C;LC_BOGUS=C"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(crt::setlocale(LC_ALL, name), nullptr);
        EXPECT_EQ(crt::setlocale(LC_TIME, name), nullptr);
        EXPECT_STREQ(crt::setlocale(LC_ALL, nullptr), Japanese);
    }
    EXPECT_EQ(crt::setlocale(LC_MESSAGES, "C"), nullptr);
    EXPECT_EQ(crt::setlocale(-1, "C"), nullptr);
    // An unknown category gives null even for a plain query.
    EXPECT_EQ(crt::setlocale(9999, nullptr), nullptr);
}

TEST_F(Locale, OnlyTheTimeCategoryNamesTheDates) {
    // 126 counts years from 1900 and 11 counts months from 0, so this is 20 December 2026. %A
    // takes the day from tm_wday, which the zeroed structure leaves at 0.
    const crt::tm t = [] {
        crt::tm x{};
        x.tm_year = 126;
        x.tm_mon = 11;
        x.tm_mday = 20;
        return x; // tm_wday 0: Sunday
    }();
    char buffer[64];
    ASSERT_NE(crt::setlocale(LC_CTYPE, "Japanese"), nullptr);
    ASSERT_NE(crt::strftime(buffer, sizeof buffer, "%A", &t), 0u);
    EXPECT_STREQ(buffer, "Sunday");
    ASSERT_NE(crt::setlocale(LC_TIME, "ja_JP.UTF-8"), nullptr);
    ASSERT_NE(crt::strftime(buffer, sizeof buffer, "%A", &t), 0u);
    EXPECT_STREQ(buffer, "日曜日");
    // LC_CTYPE goes back to C so that LC_TIME is the only category that differs in the list below.
    ASSERT_NE(crt::setlocale(LC_CTYPE, "C"), nullptr);

    // With the categories apart, LC_ALL answers a list that sets them all back.
    const std::string list = crt::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(list, "LC_COLLATE=C;LC_CTYPE=C;LC_MONETARY=C;LC_NUMERIC=C;LC_TIME=" +
                        std::string(Japanese));
    ASSERT_STREQ(crt::setlocale(LC_ALL, "C"), "C");
    // After the reset to C, the saved list alone must bring the mixed setting back, and the answer
    // must be the same text.
    ASSERT_STREQ(crt::setlocale(LC_ALL, list.c_str()), list.c_str());
    EXPECT_STREQ(crt::setlocale(LC_TIME, nullptr), Japanese);
    EXPECT_STREQ(crt::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST_F(Locale, TheEmptyNameComesFromTheRunTimesEnvironment) {
    // Both values are kept to be put back at the end; a variable that is not set is kept as an
    // empty text.
    const std::string lcAll = crt::getenv("LC_ALL") ? crt::getenv("LC_ALL") : "";
    const std::string lang = crt::getenv("LANG") ? crt::getenv("LANG") : "";
    // LC_ALL and LC_TIME outrank LANG, so they are emptied first to let LANG decide.
    ASSERT_EQ(crt::_putenv("LC_ALL="), 0);
    ASSERT_EQ(crt::_putenv("LC_TIME="), 0);
    ASSERT_EQ(crt::_putenv("LANG=ja_JP.UTF-8"), 0);
    EXPECT_STREQ(crt::setlocale(LC_ALL, ""), Japanese);
    // LC_TIME now decides for its own category, while LC_NUMERIC still follows LANG.
    ASSERT_EQ(crt::_putenv("LC_TIME=C"), 0);
    EXPECT_STREQ(crt::setlocale(LC_TIME, ""), "C");
    EXPECT_STREQ(crt::setlocale(LC_NUMERIC, ""), Japanese);
    // LC_ALL comes before the Japanese LANG, and an unknown name in it does not fall through to
    // LANG.
    ASSERT_EQ(crt::_putenv("LC_ALL=de_DE.UTF-8"), 0); // unknown: the C locale
    EXPECT_STREQ(crt::setlocale(LC_ALL, ""), "C");
    ASSERT_EQ(crt::_putenv(("LC_ALL=" + lcAll).c_str()), 0);
    ASSERT_EQ(crt::_putenv(("LANG=" + lang).c_str()), 0);
    ASSERT_EQ(crt::_putenv("LC_TIME="), 0);
}

} // namespace
