// A menu from the bytes of an RT_MENU template, for LoadMenuA and for tests.
#pragma once

#include "platform/user/MenuResource.h"

#include <cstddef>

namespace user {

// The menu of a template of `size` bytes; null when it is malformed.
HMENU menuFromTemplate(const BYTE* data, std::size_t size);

} // namespace user
