/*
 * Keeps GDI objects in a table of slots and hands out handles that carry a slot index and a
 * generation. Removing an object advances its slot's generation, so the old handle no longer
 * matches the key, and queues the slot for the next add. The public calls resolve a handle through
 * the table before touching the object, and DeleteObject decides which objects may go.
 */
#include "platform/gdi/internal/ObjectTable.h"

#include <vector>

namespace gdi {

ObjectTable ObjectTable::s_table;

ObjectTable::~ObjectTable() {
    m_closing = true;
    // The slots are moved out before they are destroyed, so an object's destructor that calls back
    // finds an empty table that refuses additions.
    auto doomed = std::move(m_slots);
    m_slots.clear();
    doomed.clear();
}

void* ObjectTable::add(std::unique_ptr<Object> object) {
    // A negative m_failAfter sets no limit, while 2 lets two calls past this test and refuses the
    // third. A refused object is destroyed with the parameter.
    if (!object || m_closing || m_failAfter == 0)
        return nullptr;
    if (m_failAfter > 0)
        --m_failAfter;
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        if (m_slots.size() >= IndexMask - 1)
            return nullptr;
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.push_back(Slot{nullptr, handleOf(index, 1) | Vacant});
    }
    Slot& slot = m_slots[index];
    if (object->stock)
        ++m_stockCount;
    slot.object = std::move(object);
    slot.key &= ~Vacant;
    ++m_live;
    return reinterpret_cast<void*>(slot.key);
}

bool ObjectTable::remove(const void* handle) {
    if (!find(handle))
        return false;
    const auto h = reinterpret_cast<std::uintptr_t>(handle);
    const std::uintptr_t index = (h >> IndexShift) & IndexMask;
    Slot& slot = m_slots[index];
    // The object is held here until the slot, free list and counts are up to date, so its
    // destructor runs against a consistent table.
    std::unique_ptr<Object> doomed = std::move(slot.object);
    const auto generation = static_cast<std::uint32_t>(h >> 32) + 1;
    // Generation 0 is skipped when the 32-bit count wraps: 0xFFFFFFFF is followed by 1.
    slot.key = handleOf(index, generation == 0 ? 1 : generation) | Vacant;
    m_free.push_back(static_cast<std::uint32_t>(index));
    --m_live;
    if (doomed->stock)
        --m_stockCount;
    doomed.reset();
    return true;
}

std::size_t liveObjectCount() {
    return ObjectTable::instance().liveCount();
}

} // namespace gdi

DWORD GetObjectType(HGDIOBJ object) {
    gdi::Object* o = gdi::ObjectTable::instance().find(object);
    return o && o->kind() != gdi::ObjectKind::Icon ? static_cast<DWORD>(o->kind()) : 0;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto& objects = gdi::ObjectTable::instance();
    gdi::Object* o = objects.find(object);
    if (!o || o->kind() == gdi::ObjectKind::Icon)
        return FALSE;
    // Deleting a stock object reports success but leaves it in the table.
    if (o->stock)
        return TRUE;
    if (o->selections > 0 || o->kind() == gdi::ObjectKind::DC ||
        o->kind() == gdi::ObjectKind::MemoryDC)
        return FALSE;
    return objects.remove(object) ? TRUE : FALSE;
}
