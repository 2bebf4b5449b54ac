/*
 * Implements the string on top of one std::string, accepting null text and out-of-range counts
 * where the standard class would not. Left, Mid and Right cut through one clamping helper, and
 * Format does its work in FormatV. After GetBuffer the length may include padding zeros, so a
 * caller that writes through the pointer must call ReleaseBuffer before relying on the length.
 */
#include "platform/afx/CString.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Clamp a (first, count) pair to a string of `size` bytes.
std::pair<std::size_t, std::size_t> clampRange(int first, int count, std::size_t size) {
    // The start is clamped first because the count's limit depends on it. With size 5, (2, 10)
    // becomes (2, 3) and (-1, 2) becomes (0, 2). The comparison in long long keeps negative
    // arguments from turning into huge unsigned values.
    const std::size_t f =
        static_cast<std::size_t>(std::clamp<long long>(first, 0, static_cast<long long>(size)));
    const std::size_t c =
        static_cast<std::size_t>(std::clamp<long long>(count, 0, static_cast<long long>(size - f)));
    return {f, c};
}

} // namespace

CString::CString(LPCSTR text, int length) {
    // The length is trusted as given: `text` must have that many readable bytes, and zero bytes
    // among them are kept.
    if (text && length > 0)
        m_text.assign(text, static_cast<std::size_t>(length));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0)
        m_text.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(LPCSTR text) {
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    if (text)
        m_text += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

int CString::Compare(LPCSTR other) const {
    // Null compares as empty text, and the comparison stops at the first zero byte, even if the
    // string holds more after it.
    return std::strcmp(m_text.c_str(), other ? other : "");
}

int CString::CompareNoCase(LPCSTR other) const {
    return ::strcasecmp(m_text.c_str(), other ? other : "");
}

void CString::Format(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args) {
    if (!format) {
        m_text.clear();
        return;
    }
    va_list measure;
    // Measuring uses up a va_list, so it runs on a copy and leaves `args` for the real formatting
    // below.
    va_copy(measure, args);
    const int needed = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (needed < 0) {
        m_text.clear();
        return;
    }
    // One extra byte makes room for the terminator vsnprintf writes; the resize drops it again.
    // For "%d" with 42, needed is 2, the buffer 3 and the final length 2. Building apart from
    // m_text lets an argument point into this string's own text.
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(needed));
    m_text = std::move(out);
}

CString CString::Left(int count) const {
    const auto [first, length] = clampRange(0, count, m_text.size());
    return CString(m_text.data() + first, static_cast<int>(length));
}

CString CString::Mid(int first) const {
    // The full length is more than enough from any start; the clamping cuts it to what is left.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    const auto [f, c] = clampRange(first, count, m_text.size());
    return CString(m_text.data() + f, static_cast<int>(c));
}

CString CString::Right(int count) const {
    const auto [first, length] = clampRange(0, count, m_text.size());
    // `first` is 0 here, so the offset is size minus length: Right(3) of "hello" starts at 2 and
    // gives "llo".
    return CString(m_text.data() + first + (m_text.size() - length), static_cast<int>(length));
}

int CString::Find(char ch, int start) const {
    // A start equal to the length is allowed: a character is not found there, but an empty `sub`
    // matches at that position.
    if (start < 0 || static_cast<std::size_t>(start) > m_text.size())
        return -1;
    const auto at = m_text.find(ch, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR sub, int start) const {
    if (!sub || start < 0 || static_cast<std::size_t>(start) > m_text.size())
        return -1;
    const auto at = m_text.find(sub, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    const auto at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper() {
    for (char& c : m_text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

void CString::MakeLower() {
    for (char& c : m_text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

void CString::TrimLeft() {
    std::size_t n = 0;
    // The cast matters: isspace is undefined for negative values, which bytes above 127 have where
    // char is signed.
    while (n < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[n])))
        ++n;
    m_text.erase(0, n);
}

void CString::TrimRight() {
    while (!m_text.empty() && std::isspace(static_cast<unsigned char>(m_text.back())))
        m_text.pop_back();
}

LPSTR CString::GetBuffer(int minLength) {
    // Only ever grows the text. GetBuffer(10) on "abc" makes the length 10 with seven zeros, until
    // ReleaseBuffer() finds the first zero and restores 3.
    if (minLength > 0 && static_cast<std::size_t>(minLength) > m_text.size())
        m_text.resize(static_cast<std::size_t>(minLength), '\0');
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_text.c_str()));
    // A length beyond the current size is cut down, so this never extends the text.
    m_text.resize(std::min(static_cast<std::size_t>(newLength), m_text.size()));
}

LPSTR CString::GetBufferSetLength(int length) {
    m_text.resize(static_cast<std::size_t>(std::max(0, length)), '\0');
    return m_text.data();
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, LPCSTR b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(LPCSTR a, const CString& b) {
    // A null `a` becomes an empty string in the constructor.
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
