// The framework's 8-bit string: UTF-8 bytes with value semantics, convertible to LPCSTR.
// Lengths and positions count bytes. Find answers -1 for "not found"; Left/Mid/Right clamp
// their arguments to the string, as callers of the framework expect, instead of failing.
// GetBuffer/ReleaseBuffer hand out writable storage for C-style calls.
#pragma once

#include "platform/kernel/Types.h"

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(LPCSTR text) : m_text(text ? text : "") {}
    CString(LPCSTR text, int length);
    CString(char ch, int repeat = 1);
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCSTR text);
    CString& operator=(char ch);

    operator LPCSTR() const { return m_text.c_str(); }
    LPCSTR GetString() const { return m_text.c_str(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty() ? TRUE : FALSE; }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text.at(static_cast<std::size_t>(index)); }
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch) { m_text.at(static_cast<std::size_t>(index)) = ch; }

    CString& operator+=(const CString& other);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);

    // Byte-wise comparison: <0, 0, >0.
    int Compare(LPCSTR other) const;
    int CompareNoCase(LPCSTR other) const;

    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR format, va_list args);

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();

    // Writable storage of at least `minLength` bytes plus a terminating zero, holding the
    // current text. ReleaseBuffer(-1) takes the length up to the first zero byte.
    LPSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    LPSTR GetBufferSetLength(int length);

    const std::string& str() const { return m_text; }

private:
    std::string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) {
    return a.str() == b.str();
}
inline bool operator==(const CString& a, LPCSTR b) {
    return a.Compare(b) == 0;
}
inline bool operator==(LPCSTR a, const CString& b) {
    return b.Compare(a) == 0;
}
inline bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
inline bool operator!=(const CString& a, LPCSTR b) {
    return !(a == b);
}
inline bool operator!=(LPCSTR a, const CString& b) {
    return !(a == b);
}
inline bool operator<(const CString& a, const CString& b) {
    return a.str() < b.str();
}
inline bool operator<(const CString& a, LPCSTR b) {
    return a.Compare(b) < 0;
}
inline bool operator>(const CString& a, const CString& b) {
    return b < a;
}
inline bool operator<=(const CString& a, const CString& b) {
    return !(b < a);
}
inline bool operator>=(const CString& a, const CString& b) {
    return !(a < b);
}
