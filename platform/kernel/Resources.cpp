/*
 * Answers resource lookups from tables registered in memory. A caller's type and name each become
 * a Key, and search walks the registered tables for the first entry that matches both and passes
 * the caller's language test. The handle given back is that ResourceEntry's address, which
 * LoadResource and SizeofResource turn back into an entry to read its data and size. Tables must
 * therefore be registered before a lookup and stay in place while handles to their entries are in
 * use.
 */
#include "platform/kernel/Resources.h"

#include "platform/kernel/Program.h"
#include "platform/kernel/internal/ResourceTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kernel {

namespace {

// The table is held by address, not copied, so it must outlive its registration.
struct Registered {
    const ResourceTable* table;
    ResourceLayer layer;
};

// Built on first use, so that registrations made during static initialisation, in whatever
// order the objects are initialised, find it ready.
std::vector<Registered>& tables() {
    static std::vector<Registered> registered;
    return registered;
}

// A type or name as given by a caller: a number, or a string to compare without case.
struct Key {
    bool isNumber = true;
    WORD number = 0;
    std::string name;
};

bool keyOf(LPCSTR given, Key& key) {
    // The number 0 has the same pointer value as null and is refused here; "#0" still reaches it.
    if (!given)
        return false;
    // Has to come before the first character is read: a number in pointer form points at no text.
    if (IS_INTRESOURCE(given)) {
        key.number = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(given));
        return true;
    }
    if (given[0] == '#') {
        char* end = nullptr;
        const unsigned long n = std::strtoul(given + 1, &end, 10);
        // "#", "#12a" and "#70000" fail here; they are not tried as string names.
        if (end == given + 1 || *end != '\0' || n > 0xFFFF)
            return false;
        key.number = static_cast<WORD>(n);
        return true;
    }
    key.isNumber = false;
    for (const char* p = given; *p; ++p)
        key.name += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return true;
}

// Only the caller's side was put in upper case by keyOf, so a table's string names must be upper
// case to be found.
bool matches(const Key& key, WORD id, const char* name) {
    if (key.isNumber)
        return name == nullptr && id == key.number;
    return name != nullptr && key.name == name;
}

bool isProgramModule(HMODULE module) {
    return module == nullptr || module == GetModuleHandleA(nullptr);
}

// Program tables first, then the framework's; within a layer, in order of registration.
template <class Visit>
const ResourceEntry* search(const Key& type, const Key& name, Visit&& accept) {
    for (ResourceLayer layer : {ResourceLayer::Program, ResourceLayer::Framework})
        for (const Registered& r : tables()) {
            if (r.layer != layer)
                continue;
            for (std::size_t i = 0; i < r.table->count; ++i) {
                const ResourceEntry& e = r.table->entries[i];
                if (matches(type, e.typeId, e.typeName) && matches(name, e.nameId, e.name) &&
                    accept(e))
                    return &e;
            }
        }
    return nullptr;
}

} // namespace

void registerResourceTable(const ResourceTable& table, ResourceLayer layer) {
    tables().push_back({&table, layer});
}

void unregisterResourceTable(const ResourceTable& table) {
    auto& all = tables();
    // Removes every registration of this table, whichever layer it was made in.
    std::erase_if(all, [&](const Registered& r) { return r.table == &table; });
}

} // namespace kernel

namespace {

const kernel::ResourceEntry* entryOf(HRSRC resource) {
    return reinterpret_cast<const kernel::ResourceEntry*>(resource);
}

HRSRC handleOf(const kernel::ResourceEntry* entry) {
    return reinterpret_cast<HRSRC>(const_cast<kernel::ResourceEntry*>(entry));
}

} // namespace

HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
    kernel::Key typeKey, nameKey;
    if (!kernel::isProgramModule(module) || !kernel::keyOf(type, typeKey) ||
        !kernel::keyOf(name, nameKey))
        return nullptr;
    return handleOf(kernel::search(
        typeKey, nameKey, [&](const kernel::ResourceEntry& e) { return e.language == language; }));
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    kernel::Key typeKey, nameKey;
    if (!kernel::isProgramModule(module) || !kernel::keyOf(type, typeKey) ||
        !kernel::keyOf(name, nameKey))
        return nullptr;
    // This pass covers both layers before other languages count, so a neutral Framework entry wins
    // over a Program entry in another language.
    if (auto* neutral = kernel::search(typeKey, nameKey, [](const kernel::ResourceEntry& e) {
            return e.language == LANG_NEUTRAL;
        }))
        return handleOf(neutral);
    return handleOf(
        kernel::search(typeKey, nameKey, [](const kernel::ResourceEntry&) { return true; }));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    if (!resource || !kernel::isProgramModule(module))
        return nullptr;
    // A resource's handle is its data's address: the data is part of the program and stays.
    return reinterpret_cast<HGLOBAL>(const_cast<BYTE*>(entryOf(resource)->data));
}

// The HGLOBAL from LoadResource is already the data pointer, so there is nothing to lock.
LPVOID LockResource(HGLOBAL data) {
    return reinterpret_cast<LPVOID>(data);
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    if (!resource || !kernel::isProgramModule(module))
        return 0;
    return entryOf(resource)->size;
}

BOOL FreeResource(HGLOBAL) {
    return FALSE;
}
