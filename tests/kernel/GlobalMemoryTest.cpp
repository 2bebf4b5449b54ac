// Global memory blocks: movable and fixed blocks, lock counts, zero filling, and handles that
// were freed or never allocated being refused rather than followed.
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/internal/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the global memory calls through their return values, with the count of live blocks taken
// first and compared at the end wherever blocks are made and freed in turn, so that a leaked block
// shows. Movable blocks go through nested locks and unlocks, fixed ones are used by address, and
// dead handles are passed to each call that takes a handle.
TEST(GlobalMemory, MovableBlocksCountLocksAndKeepTheirBytes) {
    const std::size_t before = kernel::liveGlobalBlocks();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 38);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(kernel::liveGlobalBlocks(), before + 1);
    EXPECT_EQ(GlobalSize(block), 38u);
    EXPECT_EQ(GlobalFlags(block), 0u);

    auto* first = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(static_cast<void*>(first), static_cast<void*>(block)) << "a handle of its own";
    // Six bytes: the five characters and the terminator that the string comparison further down
    // relies on.
    std::memcpy(first, "12:34", 6);
    auto* second = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(second, first);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(first), block);
    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(block)) << "unlocked now";
    EXPECT_FALSE(GlobalUnlock(block)) << "no count below zero";
    // The lock count has been down to zero by now, and the bytes must have survived it.
    EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "12:34");
    GlobalUnlock(block);

    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(kernel::liveGlobalBlocks(), before);
}

TEST(GlobalMemory, FixedAndZeroFilledBlocks) {
    const std::size_t before = kernel::liveGlobalBlocks();
    // GPTR is a fixed, zero-filled block; GHND below is the movable counterpart.
    HGLOBAL fixed = GlobalAlloc(GPTR, 64);
    ASSERT_NE(fixed, nullptr);
    void* address = GlobalLock(fixed);
    EXPECT_EQ(address, static_cast<void*>(fixed)) << "a fixed block is its own address";
    EXPECT_EQ(GlobalFlags(fixed), 0u) << "fixed blocks keep no lock count";
    const auto* bytes = static_cast<const unsigned char*>(address);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    HGLOBAL zeroed = GlobalAlloc(GHND, 0);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(GlobalSize(zeroed), 0u);
    EXPECT_NE(GlobalLock(zeroed), nullptr) << "even an empty block has an address";
    EXPECT_EQ(GlobalFree(fixed), nullptr);
    // This block is still locked once from the check above, and freeing it must succeed all the
    // same.
    EXPECT_EQ(GlobalFree(zeroed), nullptr);
    EXPECT_EQ(kernel::liveGlobalBlocks(), before);
    EXPECT_EQ(GlobalAlloc(0x1000, 8), nullptr) << "unknown flags";
}

TEST(GlobalMemory, FreedAndForeignHandlesAreRefused) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_EQ(GlobalFree(block), nullptr);
    int local = 0;
    // The address of a local variable: a valid pointer that no allocation returned.
    HGLOBAL foreign = reinterpret_cast<HGLOBAL>(&local);
    for (HGLOBAL dead : {block, foreign, static_cast<HGLOBAL>(nullptr)}) {
        EXPECT_EQ(GlobalLock(dead), nullptr);
        EXPECT_FALSE(GlobalUnlock(dead));
        EXPECT_EQ(GlobalSize(dead), 0u);
        EXPECT_EQ(GlobalFlags(dead), GMEM_INVALID_HANDLE);
        // For the null entry the handle handed back is itself null, the same value that a
        // successful free returns.
        EXPECT_EQ(GlobalFree(dead), dead) << "a failed free hands the handle back";
    }
    EXPECT_EQ(GlobalHandle(&local), nullptr);
}

} // namespace
