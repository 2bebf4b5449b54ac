// The Windows-style registry calls over the per-user hive file (HiveFile.h), and the key handle
// table behind them (kernel::Registry, internal/Registry.h). Start at RegCreateKeyExA /
// RegQueryValueExA / RegSetValueExA.
//
// - HKEY_CURRENT_USER is the hive. HKEY_LOCAL_MACHINE is an empty key that cannot be written:
//   opening anything below it is ERROR_FILE_NOT_FOUND, creating or setting ERROR_ACCESS_DENIED.
// - Every change goes to the file at once, under the lock, merged with what other programs wrote
//   meanwhile; a change that would store what the file already holds writes nothing. Every read
//   sees the file as it is now. A failed change leaves everything as it was and says why
//   (ERROR_ACCESS_DENIED for a read-only directory, ERROR_DISK_FULL, ...).
// - Handles are small numbers from a table, never reused; a closed or unknown one is
//   ERROR_INVALID_HANDLE. A handle names its key by path, so a key another program deleted is
//   ERROR_KEY_DELETED rather than a dangling pointer.
// - Access rights are checked as asked for: a handle opened with KEY_READ cannot set values.
// - Strings (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) always come back with a terminating zero: one
//   stored without it is returned, and sized, with one more byte.
// - The hive is found at first use (HiveFile::defaultDirectory, following XDG_CONFIG_HOME);
//   kernel::Registry::reset() forgets it and every handle, so tests can point it elsewhere.
#pragma once

#include "platform/kernel/ErrorCodes.h"
#include "platform/kernel/Types.h"

#include <cstdint>

using REGSAM = DWORD;
using PHKEY = HKEY*;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Predefined keys. Handles are pointers, which cannot be constexpr from a number.
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_OPTION_VOLATILE = 1;

inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Creates the key and every missing parent (each written as an empty section), or opens it.
// Volatile keys are not offered: REG_OPTION_VOLATILE is ERROR_INVALID_PARAMETER.
LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                     REGSAM samDesired, const SECURITY_ATTRIBUTES* lpSecurityAttributes,
                     PHKEY phkResult, LPDWORD lpdwDisposition);
// Opens an existing key; a null or empty lpSubKey opens a new handle to hKey's own key.
LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LONG RegCloseKey(HKEY hKey);
// Type, data and size: with lpData null only the size is told; a buffer too small gives
// ERROR_MORE_DATA with the size needed in *lpcbData. A null or empty name is the default value.
LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData);
// Stores exactly cbData bytes of the given type (a REG_SZ should count its terminating zero).
LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                    DWORD cbData);
LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
// Deletes a key that has no subkeys (one with subkeys is ERROR_ACCESS_DENIED).
LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
// The dwIndex-th value in file order; *lpcchValueName is the buffer size in, the name's length
// (without the zero) out. ERROR_NO_MORE_ITEMS past the last one.
LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                   LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
// The dwIndex-th subkey's name into a buffer of cchName bytes.
LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);
