// The resources linked into the program: tables of (type, name, language, bytes) written by the
// resource compiler (tools/rc), each registered when the program starts. FindResourceA and the
// other calls of Resources.h search them; nothing else needs this header but generated code.
#pragma once

#include "platform/kernel/Types.h"

#include <cstddef>

namespace kernel {

// One resource. A type or name is a number (the string pointer null) or an upper-case string.
struct ResourceEntry {
    WORD typeId;
    const char* typeName;
    WORD nameId;
    const char* name;
    WORD language;
    const BYTE* data;
    DWORD size;
};

struct ResourceTable {
    const char* script; // the script it was compiled from, for diagnostics
    const ResourceEntry* entries;
    std::size_t count;
};

// Whose resources a table holds. The program's own are searched before the framework's, so a
// program can replace one of the framework's strings or dialogs by giving its own.
enum class ResourceLayer { Program, Framework };

// Add or remove a table; the table must outlive its registration.
void registerResourceTable(const ResourceTable& table, ResourceLayer layer);
void unregisterResourceTable(const ResourceTable& table);

// Registers a table for the lifetime of the object: generated sources hold one at namespace
// scope, so that their table is there from static initialisation to exit.
class ResourceRegistration {
public:
    ResourceRegistration(const ResourceTable& table, ResourceLayer layer) : m_table(table) {
        registerResourceTable(table, layer);
    }
    ~ResourceRegistration() { unregisterResourceTable(m_table); }
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    const ResourceTable& m_table;
};

} // namespace kernel
