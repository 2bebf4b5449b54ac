// Identifiers of ResourceFixture.rc, in both forms a symbol header may use.
#pragma once

#define FIXTURE_MENU 300
#define FIXTURE_CMD_ONLY (FIXTURE_MENU + 1) // expands to another name
inline constexpr int FIXTURE_DIALOG = 301;
inline constexpr unsigned FIXTURE_STRING_LAST = 0xFFFF;
