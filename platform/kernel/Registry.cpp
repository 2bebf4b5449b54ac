// The registry calls: each checks its handle and arguments, then reads HiveFile::current() or
// changes the hive through HiveFile::modify(), which brings it up to the file under the lock.
#include "platform/kernel/internal/Registry.h"

#include <algorithm>
#include <cstring>

namespace kernel {

namespace {

// These must equal the numbers behind HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE in the public
// header, since find() and close() recognise the predefined keys by value.
constexpr std::uintptr_t CurrentUserValue = 0x80000001;
constexpr std::uintptr_t LocalMachineValue = 0x80000002;

std::uintptr_t handleValue(HKEY key) {
    return reinterpret_cast<std::uintptr_t>(key);
}

} // namespace

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

// The handle counter is not rewound, so a handle from before the reset stays unknown instead of
// naming some key opened later.
void Registry::reset() {
    m_keys.clear();
    m_hive.reset();
}

HiveFile& Registry::hive() {
    if (!m_hive)
        m_hive = std::make_unique<HiveFile>(HiveFile::defaultDirectory());
    return *m_hive;
}

// Files the key under the next number without looking at the hive; the callers have already made
// sure that the key exists.
HKEY Registry::open(OpenKey key) {
    std::uintptr_t value = m_next++;
    if (value == CurrentUserValue || value == LocalMachineValue)
        value = m_next++; // cannot happen in practice; keeps the predefined keys apart anyway
    m_keys.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
}

// The predefined keys have no table entry: they are served from two constants whose empty path
// means the root. KEY_READ (0x20019) shares no bit with KEY_SET_VALUE (0x2). Other results point
// into the handle table, so they must not be used after close() or reset().
const Registry::OpenKey* Registry::find(HKEY key) const {
    static const OpenKey currentUser{false, {}, KEY_ALL_ACCESS};
    static const OpenKey localMachine{true, {}, KEY_READ};
    std::uintptr_t value = handleValue(key);
    if (value == CurrentUserValue)
        return &currentUser;
    if (value == LocalMachineValue)
        return &localMachine;
    auto it = m_keys.find(value);
    return it == m_keys.end() ? nullptr : &it->second;
}

// Closing a predefined key succeeds and changes nothing. Closing any other handle twice fails the
// second time, as its entry is gone.
bool Registry::close(HKEY key) {
    std::uintptr_t value = handleValue(key);
    if (value == CurrentUserValue || value == LocalMachineValue)
        return true;
    return m_keys.erase(value) == 1;
}

} // namespace kernel

namespace {

using kernel::Hive;
using kernel::HiveKey;
using kernel::HiveValue;
using kernel::KeyPath;
using kernel::Registry;

// Appends the names of a relative key path ("A\B\C"; one trailing backslash is allowed).
LONG appendPath(KeyPath& path, LPCSTR subKey) {
    // Adding no names leaves the parent's own path, which is how a call reaches the key its handle
    // stands for.
    if (!subKey || !*subKey)
        return ERROR_SUCCESS;
    std::string_view rest(subKey);
    if (rest.front() == '\\')
        return ERROR_BAD_PATHNAME;
    // For "A\B\" the rest goes from "A\B\" to "B\" to empty, giving A and B. "A\\B" yields an
    // empty name in the middle and is refused. On failure the names already added stay in `path`,
    // so callers must drop it.
    while (!rest.empty()) {
        std::size_t slash = rest.find('\\');
        std::string_view name = rest.substr(0, slash);
        if (name.empty())
            return ERROR_BAD_PATHNAME;
        // The depth is tested before the name is added and counts the parent's names too, so the
        // full path cannot exceed MaxKeyDepth.
        if (!kernel::isValidKeyName(name) || path.size() == kernel::MaxKeyDepth)
            return ERROR_INVALID_PARAMETER;
        path.emplace_back(name);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return ERROR_SUCCESS;
}

bool isTextType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// The bytes a query returns: the stored ones, with a terminating zero added to text lacking it.
std::vector<BYTE> returnedData(const HiveValue& value) {
    std::vector<BYTE> data = value.data;
    // Text stored as the 2 bytes "ab" comes back as 3 bytes, and empty text as a single zero. The
    // zero goes onto a copy; the hive keeps what was stored.
    if (isTextType(value.type) && (data.empty() || data.back() != 0))
        data.push_back(0);
    return data;
}

// The size in/out protocol shared by the query and enumeration calls.
LONG copyData(const std::vector<BYTE>& data, LPBYTE out, LPDWORD size) {
    // `size` may be null only when `out` is null too; the callers check this through keyToRead
    // before coming here. With 5 bytes stored and a 4-byte buffer, *size becomes 5 and nothing is
    // copied.
    DWORD needed = static_cast<DWORD>(data.size());
    if (out) {
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (needed > 0)
            std::memcpy(out, data.data(), needed);
    }
    if (size)
        *size = needed;
    return ERROR_SUCCESS;
}

// Copies a name with its terminating zero into a buffer of `capacity` bytes.
LONG copyName(const std::string& name, LPSTR out, DWORD capacity) {
    // "Run" needs 4 bytes, so a capacity of 3 is refused and the buffer is left untouched.
    if (name.size() + 1 > capacity)
        return ERROR_MORE_DATA;
    std::memcpy(out, name.c_str(), name.size() + 1);
    return ERROR_SUCCESS;
}

// Looks the path up afresh on each call, since a handle holds no pointer into the tree. Null means
// that the key is not there now.
const HiveKey* currentKey(const Registry::OpenKey& key) {
    return Registry::instance().hive().current().find(key.path);
}

// The checks every reading call starts with, in this order: the handle, the access it was
// opened with, the caller's arguments, a key of the local machine (which holds nothing here:
// `machineResult`) and a key deleted since it was opened. ERROR_SUCCESS sets `node`. The caller
// holds the registry's lock.
LONG keyToRead(HKEY hKey, REGSAM access, bool argumentsValid, LONG machineResult,
               const HiveKey*& node) {
    const Registry::OpenKey* key = Registry::instance().find(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    // One shared bit is enough to pass, so callers must ask for a single right at a time, not for
    // a mask such as KEY_READ.
    if (!(key->access & access))
        return ERROR_ACCESS_DENIED;
    if (!argumentsValid)
        return ERROR_INVALID_PARAMETER;
    if (key->machine)
        return machineResult;
    node = currentKey(*key);
    return node ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// The opening both RegCreateKeyExA and RegOpenKeyExA make: the result handle cleared, the
// parent found, and the path of the key below it worked out (nothing opened yet).
LONG keyBelow(HKEY hKey, LPCSTR subKey, REGSAM access, PHKEY result,
              const Registry::OpenKey*& parent, Registry::OpenKey& key) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    parent = Registry::instance().find(hKey);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    // The new handle carries the rights asked for, not those of the parent; the parent passes on
    // its root and its path.
    key = Registry::OpenKey{parent->machine, parent->path, access};
    return appendPath(key.path, subKey);
}

} // namespace

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD dwOptions, REGSAM samDesired,
                     const SECURITY_ATTRIBUTES*, PHKEY phkResult, LPDWORD lpdwDisposition) {
    Registry& registry = Registry::instance();
    std::lock_guard guard(registry.mutex());
    const Registry::OpenKey* parent = nullptr;
    Registry::OpenKey key;
    if (LONG result = keyBelow(hKey, lpSubKey, samDesired, phkResult, parent, key);
        result != ERROR_SUCCESS)
        return result;
    if (dwOptions != REG_OPTION_NON_VOLATILE)
        return ERROR_INVALID_PARAMETER;
    // The root of the local machine itself can still be opened here, and is reported as an
    // existing key.
    if (key.machine && !key.path.empty())
        return ERROR_ACCESS_DENIED;

    DWORD disposition = REG_OPENED_EXISTING_KEY;
    // A key that exists is opened without touching the file, so the parent needs
    // KEY_CREATE_SUB_KEY only when something has to be created.
    if (!key.machine && !currentKey(key)) {
        if (!(parent->access & KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        const KeyPath parentPath = parent->path;
        // The hive handed in may be newer than the one just searched, so the parent is looked up
        // again. If another program has made the key meanwhile, `changed` stays false and the
        // disposition remains "opened existing".
        LONG result = registry.hive().modify([&](Hive& hive, bool& changed) {
            if (!hive.find(parentPath))
                return ERROR_KEY_DELETED;
            hive.create(key.path, &changed);
            if (changed)
                disposition = REG_CREATED_NEW_KEY;
            return ERROR_SUCCESS;
        });
        // On this path the caller's handle is still null from keyBelow, and the disposition has
        // not been written.
        if (result != ERROR_SUCCESS)
            return result;
    }
    *phkResult = registry.open(std::move(key));
    if (lpdwDisposition)
        *lpdwDisposition = disposition;
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    Registry& registry = Registry::instance();
    std::lock_guard guard(registry.mutex());
    const Registry::OpenKey* parent = nullptr;
    Registry::OpenKey key;
    if (LONG result = keyBelow(hKey, lpSubKey, samDesired, phkResult, parent, key);
        result != ERROR_SUCCESS)
        return result;
    // Below the local machine nothing can be found, so only an empty path passes. In the hive the
    // key must exist now; reopening a deleted key through its old handle therefore gives
    // ERROR_FILE_NOT_FOUND, not ERROR_KEY_DELETED.
    if (key.machine ? !key.path.empty() : !currentKey(key))
        return ERROR_FILE_NOT_FOUND;
    *phkResult = registry.open(std::move(key));
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
    Registry& registry = Registry::instance();
    std::lock_guard guard(registry.mutex());
    return registry.close(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData) {
    Registry& registry = Registry::instance();
    std::lock_guard guard(registry.mutex());
    const HiveKey* node = nullptr;
    // A data buffer without a size is refused here because copyData would read its capacity
    // through the null pointer.
    if (LONG result =
            keyToRead(hKey, KEY_QUERY_VALUE, !(lpData && !lpcbData), ERROR_FILE_NOT_FOUND, node);
        result != ERROR_SUCCESS)
        return result;
    const HiveValue* value = node->value(lpValueName ? lpValueName : "");
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (lpType)
        *lpType = value->type;
    // The type has been written by now, so a caller whose buffer is too small still learns it
    // along with the size.
    return copyData(returnedData(*value), lpData, lpcbData);
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                    DWORD cbData) {
    Registry& registry = Registry::instance();
    std::lock_guard guard(registry.mutex());
    const Registry::OpenKey* key = registry.find(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    // The local machine is refused whatever the handle's rights, since its root can be opened with
    // KEY_ALL_ACCESS.
    if (!(key->access & KEY_SET_VALUE) || key->machine)
        return ERROR_ACCESS_DENIED;
    if (!lpData && cbData > 0)
        return ERROR_INVALID_PARAMETER;
    const std::string name = lpValueName ? lpValueName : "";
    if (!kernel::isValidValueName(name))
        return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> data(lpData, lpData + cbData);

    // Name, type and bytes must all match for the write to be skipped. If the key is missing, the
    // code goes on to modify(), where the search in the fresh hive decides whether it was deleted.
    if (const HiveKey* node = currentKey(*key)) {
        const HiveValue* old = node->value(name);
        if (old && old->type == dwType && old->data == data)
            return ERROR_SUCCESS; // already stored: nothing to write
    }
    const KeyPath path = key->path;
    return registry.hive().modify([&](Hive& hive, bool& changed) {
        HiveKey* node = hive.find(path);
        if (!node)
            return ERROR_KEY_DELETED;
        // `data` is moved into the hive, so this callback can serve one run only.
        node->setValue(name, dwType, std::move(data));
        changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    Registry& registry = Registry::instance();
    std::lock_guard guard(registry.mutex());
    const Registry::OpenKey* key = registry.find(hKey);
    if (!key)
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_SET_VALUE) || key->machine)
        return ERROR_ACCESS_DENIED;
    const std::string name = lpValueName ? lpValueName : "";
    // This first look answers for a missing key or value without starting a change. Both are
    // tested again inside modify(), because another program may have removed them in between.
    const HiveKey* node = currentKey(*key);
    if (!node)
        return ERROR_KEY_DELETED;
    if (!node->value(name))
        return ERROR_FILE_NOT_FOUND;
    const KeyPath path = key->path;
    return registry.hive().modify([&](Hive& hive, bool& changed) {
        HiveKey* fresh = hive.find(path);
        if (!fresh)
            return ERROR_KEY_DELETED;
        changed = fresh->removeValue(name);
        return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
    Registry& registry = Registry::instance();
    std::lock_guard guard(registry.mutex());
    const Registry::OpenKey* parent = registry.find(hKey);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    if (!lpSubKey || !*lpSubKey)
        return ERROR_INVALID_PARAMETER; // the key itself, or a predefined root, stays
    if (parent->machine)
        return ERROR_ACCESS_DENIED;
    KeyPath path = parent->path;
    if (LONG result = appendPath(path, lpSubKey); result != ERROR_SUCCESS)
        return result;
    return registry.hive().modify([&](Hive& hive, bool& changed) {
        HiveKey* node = hive.find(path);
        if (!node)
            return ERROR_FILE_NOT_FOUND;
        // Only subkeys block the deletion; the values of the key go with it.
        if (!node->children().empty())
            return ERROR_ACCESS_DENIED;
        // appendPath succeeded on a non-empty name, so the path has at least one element to take
        // off. For a top-level key `above` is empty and finds the root. The lookup cannot give
        // null, because `node` was reached through that same parent.
        KeyPath above(path.begin(), path.end() - 1);
        changed = hive.find(above)->removeChild(path.back());
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    Registry& registry = Registry::instance();
    std::lock_guard guard(registry.mutex());
    const HiveKey* node = nullptr;
    if (LONG result = keyToRead(hKey, KEY_QUERY_VALUE,
                                lpValueName && lpcchValueName && !(lpData && !lpcbData),
                                ERROR_NO_MORE_ITEMS, node);
        result != ERROR_SUCCESS)
        return result;
    // The index counts the values as they are now: after value 0 is deleted, the former value 1
    // answers to index 0.
    if (dwIndex >= node->values().size())
        return ERROR_NO_MORE_ITEMS;
    const HiveValue& value = node->values()[dwIndex];
    // The size must be set again before each call. A 256-byte buffer holding "Run" comes back as
    // 3, and passing that 3 on would be too small for the same name. When the name does not fit,
    // the size is left as it was.
    if (LONG result = copyName(value.name, lpValueName, *lpcchValueName); result != ERROR_SUCCESS)
        return result;
    *lpcchValueName = static_cast<DWORD>(value.name.size());
    if (lpType)
        *lpType = value.type;
    // Name and type are already delivered when this reports ERROR_MORE_DATA; the same index can be
    // asked for again with a larger buffer.
    return copyData(returnedData(value), lpData, lpcbData);
}

LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
    Registry& registry = Registry::instance();
    std::lock_guard guard(registry.mutex());
    const HiveKey* node = nullptr;
    if (LONG result =
            keyToRead(hKey, KEY_ENUMERATE_SUB_KEYS, lpName != nullptr, ERROR_NO_MORE_ITEMS, node);
        result != ERROR_SUCCESS)
        return result;
    if (dwIndex >= node->children().size())
        return ERROR_NO_MORE_ITEMS;
    // The capacity is passed by value, so a name that does not fit gives ERROR_MORE_DATA without
    // telling the length needed.
    return copyName(node->children()[dwIndex]->name(), lpName, cchName);
}
