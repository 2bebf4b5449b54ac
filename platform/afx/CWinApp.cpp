/*
 * Holds the application object's start-up data and names, and stores its settings in the registry.
 * The constructor registers the object as the current application, which the free Afx functions
 * then read. Settings live below HKEY_CURRENT_USER in Software, the registry key, the profile name
 * and the section, one key per level. The profile methods open that path through GetSectionKey for
 * each call and close it again; when it cannot be opened, reads give the default and writes FALSE.
 */
#include "platform/afx/CWinApp.h"

#include "platform/kernel/internal/Program.h"
#include "platform/kernel/internal/Registry.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// The application constructed last, not owned; null once that object is destroyed.
CWinApp* g_app = nullptr;

constexpr REGSAM ReadWrite = KEY_READ | KEY_WRITE;

// Opens the key or creates it when absent, so even reading a setting creates the keys on its path.
HKEY createKey(HKEY parent, LPCSTR name) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, ReadWrite, nullptr,
                          &key, &disposition) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Opens the key below `parent` and closes `parent` (unless it is a predefined key).
HKEY descend(HKEY parent, LPCSTR name) {
    if (!parent)
        return nullptr;
    // The parent is closed even when the child could not be opened, so a failed chain leaves no
    // key open and the null passes through the remaining calls.
    HKEY key = createKey(parent, name);
    if (parent != HKEY_CURRENT_USER)
        ::RegCloseKey(parent);
    return key;
}

} // namespace

CWinApp* AfxGetApp() {
    return g_app;
}

HINSTANCE AfxGetInstanceHandle() {
    // Falls back to the program's own module while there is no application or its handle is not
    // set yet.
    return g_app && g_app->m_hInstance ? g_app->m_hInstance : ::GetModuleHandleA(nullptr);
}

LPCSTR AfxGetAppName() {
    return g_app ? g_app->m_pszAppName : "";
}

CWinApp::CWinApp(LPCSTR appName) {
    if (appName) {
        m_appNameGiven = true;
        m_appName = appName;
    }
    nameAfterProgram();
    g_app = this;
}

CWinApp::~CWinApp() {
    // A later application may have replaced this one and must stay registered.
    if (g_app == this)
        g_app = nullptr;
}

// Runs in the constructor and again from SetStartup. The public pointers refer to the text inside
// the member strings, so they are set again after each assignment, which may move that text. The
// profile name follows only once a registry key is in use.
void CWinApp::nameAfterProgram() {
    m_exeName = kernel::programName();
    if (!m_appNameGiven)
        m_appName = m_exeName;
    m_pszExeName = m_exeName.c_str();
    m_pszAppName = m_appName.c_str();
    if (m_pszRegistryKey)
        m_pszProfileName = (m_profileName = m_appName).c_str();
}

void CWinApp::SetStartup(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                         int showCommand) {
    m_hInstance = instance;
    m_hPrevInstance = previous;
    m_lpCmdLine = commandLine;
    m_nCmdShow = showCommand;
    nameAfterProgram();
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return CWinThread::ExitInstance();
}

void CWinApp::SetRegistryKey(LPCSTR key) {
    if (!key || !*key)
        return;
    m_registryKey = key;
    m_pszRegistryKey = m_registryKey.c_str();
    // A copy, so the profile name has storage of its own apart from m_appName.
    m_profileName = m_appName;
    m_pszProfileName = m_profileName.c_str();
}

HKEY CWinApp::GetAppRegistryKey() {
    if (!m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    HKEY key = descend(HKEY_CURRENT_USER, "Software");
    key = descend(key, m_pszRegistryKey);
    // The key returned is open and belongs to the caller, who must close it.
    return descend(key, m_pszProfileName);
}

HKEY CWinApp::GetSectionKey(LPCSTR section) {
    if (!section)
        return nullptr;
    return descend(GetAppRegistryKey(), section);
}

int CWinApp::GetProfileIntA(LPCSTR section, LPCSTR entry, int defaultValue) {
    HKEY key = GetSectionKey(section);
    if (!key)
        return defaultValue;
    BYTE bytes[4] = {0, 0, 0, 0};
    // A value longer than four bytes makes the query fail, and the default is returned.
    DWORD size = sizeof bytes;
    DWORD type = 0;
    const LONG result = ::RegQueryValueExA(key, entry, nullptr, &type, bytes, &size);
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return defaultValue;
    // Lowest byte first, as WriteProfileIntA stores it: 44, 1, 0, 0 gives 44 + 256 = 300.
    const DWORD value = static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) |
                        (static_cast<DWORD>(bytes[2]) << 16) | (static_cast<DWORD>(bytes[3]) << 24);
    return static_cast<int>(value);
}

CString CWinApp::GetProfileStringA(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
    HKEY key = GetSectionKey(section);
    if (!key)
        return CString(defaultValue);
    DWORD type = 0;
    DWORD size = 0;
    // With no data buffer this call only reports the size in bytes.
    LONG result = ::RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size);
    std::vector<BYTE> data;
    // Another program may make the value longer between asking its size and reading it.
    for (int attempt = 0; result == ERROR_SUCCESS && attempt < 4; ++attempt) {
        data.assign(static_cast<std::size_t>(size) + 1, 0); // one more zero: always terminated
        DWORD got = size;
        result = ::RegQueryValueExA(key, entry, nullptr, &type, data.data(), &got);
        if (result == ERROR_SUCCESS)
            break;
        if (result == ERROR_MORE_DATA) {
            size = got;
            result = ERROR_SUCCESS;
            // Marks the attempt as failed. If the value outgrows the buffer in all four attempts,
            // the empty vector leads to the default below, although result says success.
            data.clear();
        }
    }
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS || data.empty())
        return CString(defaultValue);
    return CString(reinterpret_cast<const char*>(data.data()));
}

BOOL CWinApp::WriteProfileIntA(LPCSTR section, LPCSTR entry, int value) {
    HKEY key = GetSectionKey(section);
    if (!key)
        return FALSE;
    // The conversion to unsigned keeps the bit pattern of negative numbers, so the shifts are well
    // defined and GetProfileIntA gets the same value back.
    const DWORD pattern = static_cast<DWORD>(value);
    const BYTE bytes[4] = {static_cast<BYTE>(pattern), static_cast<BYTE>(pattern >> 8),
                           static_cast<BYTE>(pattern >> 16), static_cast<BYTE>(pattern >> 24)};
    const LONG result = ::RegSetValueExA(key, entry, 0, REG_DWORD, bytes, sizeof bytes);
    ::RegCloseKey(key);
    return result == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL CWinApp::WriteProfileStringA(LPCSTR section, LPCSTR entry, LPCSTR value) {
    if (!section)
        return FALSE;
    // A null entry deletes the whole section, so the key opened is the one above it.
    if (!entry) {
        HKEY app = GetAppRegistryKey();
        if (!app)
            return FALSE;
        const LONG result = ::RegDeleteKeyA(app, section);
        ::RegCloseKey(app);
        return result == ERROR_SUCCESS ? TRUE : FALSE;
    }
    HKEY key = GetSectionKey(section);
    if (!key)
        return FALSE;
    // A null value deletes the entry; otherwise the stored size counts the terminating zero, so
    // "abc" takes 4 bytes.
    const LONG result =
        value ? ::RegSetValueExA(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                 static_cast<DWORD>(std::strlen(value) + 1))
              : ::RegDeleteValueA(key, entry);
    ::RegCloseKey(key);
    return result == ERROR_SUCCESS ? TRUE : FALSE;
}
