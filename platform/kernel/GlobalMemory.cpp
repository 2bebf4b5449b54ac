// The table of global memory blocks behind GlobalAlloc and its companions. A movable block's
// handle is a number of its own, odd so that it never equals an address; a fixed block's handle
// is its address. Both index the same table.
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/internal/GlobalMemory.h"

#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

namespace {

// Owns the memory, so erasing the table entry releases it; the lock count only ever rises for
// movable blocks.
struct Block {
    std::unique_ptr<std::byte[]> bytes;
    SIZE_T size = 0;
    bool movable = false;
    UINT locks = 0;
};

// Handles of movable blocks count up from here in odd steps, far from any heap address.
constexpr std::uintptr_t FirstMovableHandle = 0x4000'0001;
// An even step keeps every handle odd: 0x40000001, then 0x40000011, then 0x40000021.
constexpr std::uintptr_t MovableHandleStep = 0x10;
constexpr UINT KnownFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
// The largest count that fits the low byte GlobalFlags reports, 255.
constexpr UINT MaxLockCount = GMEM_LOCKCOUNT;

class BlockTable {
public:
    static BlockTable& instance() {
        static BlockTable table;
        return table;
    }

    HGLOBAL allocate(UINT flags, SIZE_T size) {
        if ((flags & ~KnownFlags) != 0)
            return nullptr;
        Block block;
        // The non-throwing form turns exhausted memory into a null result instead of an exception.
        // A zero size still reserves one byte, since a fixed block needs a distinct address as its
        // handle.
        block.bytes.reset(new (std::nothrow) std::byte[size == 0 ? 1 : size]);
        if (!block.bytes)
            return nullptr;
        if (flags & GMEM_ZEROINIT)
            std::memset(block.bytes.get(), 0, size == 0 ? 1 : size);
        // Keeps the size asked for, so GlobalSize answers 0 for a zero-sized block although one
        // byte is reserved.
        block.size = size;
        block.movable = (flags & GMEM_MOVEABLE) != 0;
        // Taken before the block is moved into the table, which leaves its pointer null; the bytes
        // themselves stay at the same address.
        HGLOBAL handle = block.movable ? reinterpret_cast<HGLOBAL>(nextMovable())
                                       : reinterpret_cast<HGLOBAL>(block.bytes.get());
        m_blocks.emplace(handle, std::move(block));
        return handle;
    }

    // The pointer stays good while other blocks come and go, because an unordered_map never
    // relocates its elements; it ends when this handle is freed.
    Block* find(HGLOBAL handle) {
        auto it = m_blocks.find(handle);
        return it == m_blocks.end() ? nullptr : &it->second;
    }

    bool free(HGLOBAL handle) { return m_blocks.erase(handle) == 1; }

    // Searches every block, and matches only a block's first byte: an address inside a block gives
    // null.
    HGLOBAL handleOf(LPCVOID address) const {
        for (const auto& [handle, block] : m_blocks)
            if (block.bytes.get() == address)
                return handle;
        return nullptr;
    }

    std::size_t size() const { return m_blocks.size(); }

private:
    std::uintptr_t nextMovable() {
        const std::uintptr_t handle = m_nextMovable;
        m_nextMovable += MovableHandleStep;
        return handle;
    }

    std::unordered_map<HGLOBAL, Block> m_blocks;
    std::uintptr_t m_nextMovable = FirstMovableHandle;
};

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    return BlockTable::instance().allocate(flags, bytes);
}

HGLOBAL GlobalFree(HGLOBAL block) {
    return BlockTable::instance().free(block) ? nullptr : block;
}

LPVOID GlobalLock(HGLOBAL handle) {
    Block* block = BlockTable::instance().find(handle);
    if (!block)
        return nullptr;
    // At 255 the count stays put, though the address is still returned.
    if (block->movable && block->locks < MaxLockCount)
        ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    Block* block = BlockTable::instance().find(handle);
    if (!block || !block->movable || block->locks == 0)
        return FALSE;
    --block->locks;
    // After two locks, the first unlock returns TRUE, the second FALSE, and a third FALSE without
    // going below zero.
    return block->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    const Block* block = BlockTable::instance().find(handle);
    return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL handle) {
    const Block* block = BlockTable::instance().find(handle);
    return block ? block->locks : GMEM_INVALID_HANDLE;
}

HGLOBAL GlobalHandle(LPCVOID address) {
    return address ? BlockTable::instance().handleOf(address) : nullptr;
}

namespace kernel {

std::size_t liveGlobalBlocks() {
    return BlockTable::instance().size();
}

} // namespace kernel
