// The application object: one global CWinApp-derived object per program, found with
// AfxGetApp. AfxWinMain (AfxWinMain.h) names it after the program file, runs InitInstance
// and then the message loop.
//
// Profile functions. After SetRegistryKey(key) they work on the per-user registry:
// HKEY_CURRENT_USER\Software\<key>\<application name>\<section>\<entry>, the application name
// being the program file's name without directory and extension unless the constructor was
// given one. Every call opens the keys for reading and writing and creates the missing ones on
// the way, also when it only reads, and closes them again. Without a registry key (no
// SetRegistryKey) there is no store: reads give the default, writes fail.
// - GetProfileInt asks for at most four bytes, whatever the stored type. Data longer than that
//   gives the default. Shorter data (0 to 3 bytes) reads as those bytes, little-endian,
//   zero-extended: the buffer starts at zero and the bytes land in its low end (so a stored
//   single byte 0xFF reads 255, an empty value 0). The result is the 32-bit pattern as a signed
//   number.
// - GetProfileString returns the stored bytes as text up to the first zero byte, whatever their
//   type (a REG_DWORD gives its raw bytes); a missing value gives the default.
// - WriteProfileInt stores a four-byte REG_DWORD, WriteProfileString a REG_SZ with its zero; a
//   null value deletes the entry, a null entry the whole section.
#pragma once

#include "platform/afx/CString.h"
#include "platform/afx/CWinThread.h"
#include "platform/user/WindowStyles.h"

#include <string>

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Becomes the program's application object (AfxGetApp) until it is destroyed.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    HINSTANCE m_hInstance = nullptr;
    HINSTANCE m_hPrevInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCSTR m_pszAppName = nullptr;     // the application's name (and the message-box caption)
    LPCSTR m_pszExeName = nullptr;     // the program file's name without directory and extension
    LPCSTR m_pszRegistryKey = nullptr; // null until SetRegistryKey
    LPCSTR m_pszProfileName = nullptr; // the application's key below the registry key

    virtual BOOL InitApplication();
    int ExitInstance() override;

    void SetRegistryKey(LPCSTR key);
    // The three-dimensional look of dialog controls. The controls here have one look of their
    // own, so there is nothing to switch on; TRUE.
    BOOL Enable3dControlsStatic() { return TRUE; }

    int GetProfileIntA(LPCSTR section, LPCSTR entry, int defaultValue);
    CString GetProfileStringA(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileIntA(LPCSTR section, LPCSTR entry, int value);
    BOOL WriteProfileStringA(LPCSTR section, LPCSTR entry, LPCSTR value);
    int GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
        return GetProfileIntA(section, entry, defaultValue);
    }
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr) {
        return GetProfileStringA(section, entry, defaultValue);
    }
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
        return WriteProfileIntA(section, entry, value);
    }
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
        return WriteProfileStringA(section, entry, value);
    }
    // Open (creating on the way) the application's key or one section's key; the caller closes
    // it with RegCloseKey. Null without a registry key or when the registry refuses.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR section);

    // Take the start-up facts and the program's name; AfxWinMain calls this first.
    void SetStartup(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

private:
    void nameAfterProgram();

    bool m_appNameGiven = false;
    std::string m_appName;
    std::string m_exeName;
    std::string m_registryKey;
    std::string m_profileName;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
LPCSTR AfxGetAppName();
