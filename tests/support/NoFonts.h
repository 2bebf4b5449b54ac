// A fontconfig that knows no fonts, for the tests of what happens on a machine without any.
#pragma once

namespace testing_support {

// From now on fontconfig in this process knows no fonts: FONTCONFIG_FILE names an empty
// configuration, written under a name of this process's own (another run of the suite may be
// writing its copy) and removed when the process exits, std::exit included. Call it before the
// first font is asked for, in a process of its own (a death test's).
void useConfigurationWithoutFonts();

} // namespace testing_support
