// The memory blocks' own count, for tests that check nothing leaks.
#pragma once

#include "platform/kernel/GlobalMemory.h"

#include <cstddef>

namespace kernel {

// How many blocks are allocated and not yet freed: tests check that nothing leaks.
std::size_t liveGlobalBlocks();

} // namespace kernel
