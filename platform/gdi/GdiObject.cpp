#include "platform/gdi/GdiObject.h"

#include <unordered_map>

namespace gdi {

namespace {

struct Table {
    std::unordered_map<std::uintptr_t, std::unique_ptr<Object>> objects;
    std::uintptr_t next = 0x10000;
    std::size_t stockCount = 0;
    bool closing = false;

    // At exit, objects still alive go with the table; while they do, lookups find nothing, so
    // a device context letting go of its selections does not reach into a dying table.
    ~Table() {
        closing = true;
        auto doomed = std::move(objects);
        objects.clear();
        doomed.clear();
    }
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

ObjectTable& ObjectTable::instance() {
    static ObjectTable t;
    return t;
}

void* ObjectTable::add(std::unique_ptr<Object> object) {
    if (!object)
        return nullptr;
    Table& t = table();
    const std::uintptr_t handle = t.next;
    t.next += 0x10;
    if (object->stock)
        ++t.stockCount;
    t.objects.emplace(handle, std::move(object));
    return reinterpret_cast<void*>(handle);
}

Object* ObjectTable::find(const void* handle) const {
    Table& t = table();
    if (t.closing)
        return nullptr;
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second.get();
}

bool ObjectTable::remove(const void* handle) {
    Table& t = table();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end())
        return false;
    std::unique_ptr<Object> doomed = std::move(it->second);
    t.objects.erase(it);
    if (doomed->stock)
        --t.stockCount;
    return true;
}

std::size_t ObjectTable::liveCount() const {
    Table& t = table();
    return t.objects.size() - t.stockCount;
}

std::size_t liveObjectCount() { return ObjectTable::instance().liveCount(); }

}  // namespace gdi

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
    if (o->selections > 0 || o->kind() == gdi::ObjectKind::DC || o->kind() == gdi::ObjectKind::MemoryDC)
        return FALSE;
    return objects.remove(object) ? TRUE : FALSE;
}
