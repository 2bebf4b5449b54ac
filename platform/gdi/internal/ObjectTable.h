// gdi::ObjectTable: every GDI object is owned by the table and reached through an opaque handle.
// Handles are never reused, so a stale handle is refused instead of reaching another object.
#pragma once

#include "platform/gdi/internal/Object.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

// Objects sit in slots; a handle is the slot's index with the slot's generation, which grows
// each time the slot is emptied, so an old handle never reaches the slot's next object. Looking
// a handle up is a bounds check and one comparison with the handle the slot gave out: it is on
// the path of every GDI call.
class ObjectTable {
public:
    static ObjectTable& instance() { return s_table; }

    void* add(std::unique_ptr<Object> object);
    Object* find(const void* handle) const {
        // The index bits sit where the slot's offset in the array does: no shifting.
        const auto h = reinterpret_cast<std::uintptr_t>(handle);
        const std::uintptr_t offset = h & (IndexMask << IndexShift);
        if (offset >= m_slots.size() * sizeof(Slot))
            return nullptr;
        const Slot& slot = m_slots[offset / sizeof(Slot)];
        return slot.key == h ? slot.object.get() : nullptr;
    }
    // The object as a T, or null when the handle is unknown or of another kind.
    template <class T> T* find(const void* handle) const {
        Object* o = find(handle);
        if constexpr (requires { T::Kind; })
            return o && o->kind() == T::Kind ? static_cast<T*>(o) : nullptr;
        else
            return dynamic_cast<T*>(o);
    }
    // Removes and destroys the object; false for an unknown handle.
    bool remove(const void* handle);
    // Objects alive now, stock objects not counted.
    std::size_t liveCount() const { return m_live - m_stockCount; }
    // For tests: let the next `allowed` objects be made, and refuse every one after them, as
    // when memory runs out; a negative value ends the refusal.
    static void failAdditionsAfter(long allowed) { s_table.m_failAfter = allowed; }

    // At exit, objects still alive go with the table; while they do, lookups find nothing, so
    // a device context letting go of its selections does not reach into a dying table.
    ~ObjectTable();

private:
    ObjectTable() = default;

    struct Slot {
        std::unique_ptr<Object> object;
        // The handle of the object while there is one; while the slot is empty, the handle it
        // will give out next with the Vacant bit set, which no handle has.
        std::uintptr_t key = 0;
    };
    static constexpr unsigned IndexShift = 4; // sizeof(Slot) == 1 << IndexShift
    static constexpr std::uintptr_t IndexMask = 0x0FFFFFFF;
    static constexpr std::uintptr_t Vacant = 1;
    static std::uintptr_t handleOf(std::uintptr_t index, std::uint32_t generation) {
        return (static_cast<std::uintptr_t>(generation) << 32) | (index << IndexShift);
    }

    static_assert(sizeof(Slot) == std::size_t(1) << IndexShift);
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_live = 0;
    std::size_t m_stockCount = 0;
    long m_failAfter = -1;
    bool m_closing = false;

    static ObjectTable s_table;
};

// A handle of the given type for a new object, or null when `object` is null.
template <class Handle> Handle addObject(std::unique_ptr<Object> object) {
    return static_cast<Handle>(ObjectTable::instance().add(std::move(object)));
}

std::size_t liveObjectCount();

} // namespace gdi
