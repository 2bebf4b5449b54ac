#include "platform/gdi/GdiObject.h"

#include <vector>

namespace gdi {

namespace {

// Objects sit in slots; a handle is the slot's index with the slot's generation, which grows
// each time the slot is emptied, so an old handle never reaches the slot's next object.
struct Slot {
    std::unique_ptr<Object> object;
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
    std::size_t live = 0;
    std::size_t stockCount = 0;
    long failAfter = -1;
    bool closing = false;

    // At exit, objects still alive go with the table; while they do, lookups find nothing, so
    // a device context letting go of its selections does not reach into a dying table.
    ~Table() {
        closing = true;
        auto doomed = std::move(slots);
        slots.clear();
        doomed.clear();
    }
};

Table& table() {
    static Table t;
    return t;
}

constexpr unsigned IndexShift = 4;
constexpr std::uintptr_t IndexMask = 0x0FFFFFFF;

std::uintptr_t handleOf(std::uint32_t index, std::uint32_t generation) {
    return (static_cast<std::uintptr_t>(generation) << 32) |
           (static_cast<std::uintptr_t>(index + 1) << IndexShift);
}

Slot* slotOf(const void* handle) {
    Table& t = table();
    const auto h = reinterpret_cast<std::uintptr_t>(handle);
    const std::uintptr_t index = ((h >> IndexShift) & IndexMask) - 1;
    if (t.closing || index >= t.slots.size() || (h & ((1u << IndexShift) - 1)) != 0)
        return nullptr;
    Slot& slot = t.slots[index];
    if (!slot.object || slot.generation != static_cast<std::uint32_t>(h >> 32) ||
        handleOf(static_cast<std::uint32_t>(index), slot.generation) != h)
        return nullptr;
    return &slot;
}

} // namespace

ObjectTable& ObjectTable::instance() {
    static ObjectTable t;
    return t;
}

void* ObjectTable::add(std::unique_ptr<Object> object) {
    Table& t = table();
    if (!object || t.closing)
        return nullptr;
    if (t.failAfter == 0)
        return nullptr;
    if (t.failAfter > 0)
        --t.failAfter;
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        if (t.slots.size() >= IndexMask - 1)
            return nullptr;
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[index];
    if (object->stock)
        ++t.stockCount;
    slot.object = std::move(object);
    ++t.live;
    return reinterpret_cast<void*>(handleOf(index, slot.generation));
}

Object* ObjectTable::find(const void* handle) const {
    Slot* slot = slotOf(handle);
    return slot ? slot->object.get() : nullptr;
}

bool ObjectTable::remove(const void* handle) {
    Slot* slot = slotOf(handle);
    if (!slot)
        return false;
    Table& t = table();
    std::unique_ptr<Object> doomed = std::move(slot->object);
    ++slot->generation;
    t.free.push_back(static_cast<std::uint32_t>(slot - t.slots.data()));
    --t.live;
    if (doomed->stock)
        --t.stockCount;
    doomed.reset();
    return true;
}

std::size_t ObjectTable::liveCount() const {
    Table& t = table();
    return t.live - t.stockCount;
}

void ObjectTable::failAdditionsAfter(long allowed) {
    table().failAfter = allowed;
}

std::size_t liveObjectCount() {
    return ObjectTable::instance().liveCount();
}

} // namespace gdi

DWORD GetObjectType(HGDIOBJ object) {
    gdi::Object* o = gdi::ObjectTable::instance().find(object);
    return o ? static_cast<DWORD>(o->kind()) : 0;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto& objects = gdi::ObjectTable::instance();
    gdi::Object* o = objects.find(object);
    if (!o)
        return FALSE;
    if (o->stock)
        return TRUE;
    if (o->selections > 0 || o->kind() == gdi::ObjectKind::DC ||
        o->kind() == gdi::ObjectKind::MemoryDC)
        return FALSE;
    return objects.remove(object) ? TRUE : FALSE;
}
