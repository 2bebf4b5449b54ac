// What the file dialog's columns say of an entry besides its name: its size in human units and
// the day or time it was last changed, in a form as short as its age allows. English unit and
// month names, ASCII digits: the dialog's other texts are English too. Start at sizeText.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace comdlg {

// "0 bytes", "1 byte", "999 bytes", then in units of 1024: one decimal below 100 ("12.3 KB",
// "1.2 MB"), whole numbers from 100 ("512 KB"); rounded to the nearest, and a value that rounds
// up to 1024 is given in the next unit ("1.0 MB").
std::string sizeText(std::uint64_t bytes);

// `when` in local time, seen at `now`: "14:05" for today, "2 Jan" for another day of this
// year, "2 Jan 2023" for another year (a date in the future too).
std::string modifiedText(std::time_t when, std::time_t now);

} // namespace comdlg
