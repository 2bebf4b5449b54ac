// kernel::Registry: the process's registry, the hive file and the table of open key handles that
// the Reg... calls (Registry.cpp) work through.
#pragma once

#include "platform/kernel/Registry.h"
#include "platform/kernel/internal/HiveFile.h"
#include "platform/kernel/internal/RegistryHive.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kernel {

// The process's registry: the hive file and the table of open key handles.
class Registry {
public:
    struct OpenKey {
        bool machine = false; // below HKEY_LOCAL_MACHINE: always empty, never written
        KeyPath path;
        REGSAM access = 0;
    };

    static Registry& instance();

    // Closes every handle and forgets the hive; the next call looks for it again
    // (XDG_CONFIG_HOME is read anew). For tests.
    void reset();

    // The hive file, found on first use.
    HiveFile& hive();

    HKEY open(OpenKey key);
    // The key behind a handle (predefined ones included), null for an unknown handle.
    const OpenKey* find(HKEY key) const;
    bool close(HKEY key);

    std::mutex& mutex() { return m_mutex; }

private:
    Registry() = default;

    std::mutex m_mutex;
    std::unique_ptr<HiveFile> m_hive;
    std::map<std::uintptr_t, OpenKey> m_keys;
    std::uintptr_t m_next = 0x1000;
};

} // namespace kernel
