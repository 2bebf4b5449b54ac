// The public BMP test images the tests read, kept in the repository under tests/data/bmpsuite/
// (its README says where they come from): g/ good files, q/ questionable ones, b/ bad ones.
#pragma once

#include <string>

namespace testing_support {

// The path of `name` in the suite: a file ("g/rgb24.bmp") or one of its folders ("g"). A name
// that is not there fails the test with that name and ends it: GoogleTest reports the exception
// thrown here as a failure of the test body, so no test runs on without its picture.
std::string bmpSuitePath(const std::string& name);

} // namespace testing_support
