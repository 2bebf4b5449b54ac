// DrawTextA: the text is first cut into lines (explicit line breaks, then, with DT_WORDBREAK,
// wrapped at spaces or inside a word that is longer than the line), each line keeping the
// position of its '&' mnemonic; lines too wide get their ellipsis; then the block is placed in
// the rectangle and each line drawn with ExtTextOutA, clipped to the rectangle unless
// DT_NOCLIP. Widths come from GetTextExtentPoint32A, so layout and drawing always agree, and
// text is cut only at UTF-8 character boundaries.
#include "platform/user/DrawText.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Text.h"
#include "platform/user/controls/internal/ControlLook.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t NoMnemonic = std::string::npos;
constexpr int TabColumns = 8; // DT_EXPANDTABS: a tab stop every eight average characters
constexpr char Ellipsis[] = "...";
// The mnemonic's underline: a little below the baseline, this fraction of the ascent thick.
constexpr int UnderlineDivisor = 12;

struct Line {
    std::string text;
    std::size_t mnemonic = NoMnemonic; // byte offset of the underlined character
};

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset just after the character that starts at `at`.
std::size_t nextChar(std::string_view s, std::size_t at) {
    ++at;
    while (at < s.size() && isContinuation(s[at]))
        ++at;
    return at;
}

// The code point starting at `at` (only its class matters here: ideographic or not).
char32_t codePointAt(std::string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t cp = lead & (0x3F >> extra);
    for (std::size_t i = at + 1; extra > 0 && i < s.size(); --extra, ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

// Scripts written without spaces (CJK ideographs, kana, full-width forms) may be broken
// between any two of their characters.
bool breaksAnywhere(char32_t cp) {
    return cp >= 0x2E80 && cp <= 0xFFEF;
}

class Layout {
public:
    Layout(HDC dc, UINT format) : m_dc(dc), m_format(format) {
        TEXTMETRICA tm{};
        if (GetTextMetricsA(dc, &tm)) {
            m_lineHeight = tm.tmHeight;
            m_ascent = tm.tmAscent;
            m_tab = TabColumns * std::max<LONG>(1, tm.tmAveCharWidth);
        }
    }

    // The width of one line, tabs expanded when asked.
    int width(std::string_view s) const {
        if (!(m_format & DT_EXPANDTABS))
            return plainWidth(s);
        int x = 0;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = s.find('\t', start);
            x += plainWidth(s.substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos)
                return x;
            x = (x / m_tab + 1) * m_tab;
            start = tab + 1;
        }
    }

    // The text as shown ('&' removed, "&&" made '&') and its first mnemonic.
    Line stripPrefixes(std::string_view text) const {
        Line out;
        if (m_format & DT_NOPREFIX) {
            out.text = text;
            return out;
        }
        out.text.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '&' && i + 1 < text.size()) {
                ++i;
                if (text[i] != '&' && out.mnemonic == NoMnemonic)
                    out.mnemonic = out.text.size();
            } else if (text[i] == '&') {
                continue; // a lone '&' at the end marks nothing
            }
            out.text += text[i];
        }
        return out;
    }

    std::vector<Line> lines(const Line& all, int maxWidth) const {
        std::vector<Line> out;
        if (m_format & DT_SINGLELINE) {
            out.push_back(all);
            return out;
        }
        std::size_t start = 0;
        const std::string& s = all.text;
        for (;;) {
            std::size_t end = s.find_first_of("\r\n", start);
            const std::size_t stop = end == std::string::npos ? s.size() : end;
            paragraph(all, start, stop, maxWidth, out);
            if (end == std::string::npos)
                break;
            if (s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n')
                ++end;
            start = end + 1;
        }
        return out;
    }

    // Shortens a line wider than `maxWidth` with an ellipsis at its end or, for a path, in its
    // middle, keeping the last part after '/' or '\' whole when it fits.
    bool ellipsize(Line& line, int maxWidth) const {
        if (!(m_format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) || width(line.text) <= maxWidth)
            return false;
        if (m_format & DT_PATH_ELLIPSIS) {
            const std::size_t slash = line.text.find_last_of("/\\");
            if (slash != std::string::npos && slash > 0 && shorten(line, slash, maxWidth))
                return true;
        }
        return shorten(line, line.text.size(), maxWidth);
    }

    // Drops whole characters from the end of text[0, tailStart) until that part, "..." and the
    // rest fit; false (and nothing changed) when not even "..." and the rest fit, unless there
    // is no rest.
    bool shorten(Line& line, std::size_t tailStart, int maxWidth) const {
        const std::string_view head = std::string_view(line.text).substr(0, tailStart);
        const std::string tail = line.text.substr(tailStart);
        std::vector<std::size_t> bounds{0};
        for (std::size_t i = 0; i < head.size(); i = nextChar(head, i))
            bounds.push_back(nextChar(head, i));
        std::size_t keep = std::string::npos;
        for (std::size_t n = bounds.size(); n-- > 0;) {
            if (width(std::string(head.substr(0, bounds[n])) + Ellipsis + tail) <= maxWidth) {
                keep = bounds[n];
                break;
            }
        }
        if (keep == std::string::npos) {
            if (!tail.empty())
                return false;
            keep = 0;
        }
        std::string shown = std::string(head.substr(0, keep)) + Ellipsis;
        const std::size_t tailAt = shown.size();
        shown += tail;
        if (line.mnemonic != NoMnemonic && line.mnemonic >= keep)
            line.mnemonic =
                line.mnemonic >= tailStart ? line.mnemonic - tailStart + tailAt : NoMnemonic;
        line.text = std::move(shown);
        return true;
    }

    // Draws one line with its left at x and its top at y.
    void draw(const Line& line, int x, int y, const RECT& clip) const {
        const bool clipped = !(m_format & DT_NOCLIP);
        const UINT options = clipped ? ETO_CLIPPED : 0;
        const std::string_view s = line.text;
        if (m_format & DT_EXPANDTABS) {
            int at = 0;
            std::size_t start = 0;
            for (;;) {
                const std::size_t tab = s.find('\t', start);
                const std::string_view piece =
                    s.substr(start, tab == std::string_view::npos ? tab : tab - start);
                ExtTextOutA(m_dc, x + at, y, options, &clip, piece.data(),
                            static_cast<UINT>(piece.size()), nullptr);
                if (tab == std::string_view::npos)
                    break;
                at = ((at + plainWidth(piece)) / m_tab + 1) * m_tab;
                start = tab + 1;
            }
        } else {
            ExtTextOutA(m_dc, x, y, options, &clip, s.data(), static_cast<UINT>(s.size()), nullptr);
        }
        if (line.mnemonic == NoMnemonic || line.mnemonic >= s.size() || (m_format & DT_HIDEPREFIX))
            return;
        const int x1 = x + width(s.substr(0, line.mnemonic));
        const int x2 = x + width(s.substr(0, nextChar(s, line.mnemonic)));
        const int top = y + m_ascent + 1;
        RECT bar{x1, top, x2, top + std::max(1, m_ascent / UnderlineDivisor)};
        if (clipped) {
            bar.left = std::max(bar.left, clip.left);
            bar.top = std::max(bar.top, clip.top);
            bar.right = std::min(bar.right, clip.right);
            bar.bottom = std::min(bar.bottom, clip.bottom);
        }
        if (bar.right > bar.left && bar.bottom > bar.top)
            user::look::fillColour(m_dc, bar, GetTextColor(m_dc));
    }

    int lineHeight() const { return m_lineHeight; }

private:
    int plainWidth(std::string_view s) const {
        SIZE size{0, 0};
        if (!s.empty())
            GetTextExtentPoint32A(m_dc, s.data(), static_cast<int>(s.size()), &size);
        return size.cx;
    }

    // Wraps all.text[start, stop) into lines of at most maxWidth (when DT_WORDBREAK).
    void paragraph(const Line& all, std::size_t start, std::size_t stop, int maxWidth,
                   std::vector<Line>& out) const {
        const std::string_view s(all.text);
        auto emit = [&](std::size_t from, std::size_t to) {
            Line line{std::string(s.substr(from, to - from)), NoMnemonic};
            if (all.mnemonic != NoMnemonic && all.mnemonic >= from && all.mnemonic < to)
                line.mnemonic = all.mnemonic - from;
            out.push_back(std::move(line));
        };
        if (!(m_format & DT_WORDBREAK)) {
            emit(start, stop);
            return;
        }
        do {
            // Trailing spaces may hang past the edge, so they are measured away.
            std::size_t end = stop;
            while (end > start && s[end - 1] == ' ')
                --end;
            if (width(s.substr(start, end - start)) <= maxWidth) {
                emit(start, end);
                break;
            }
            // The character boundaries of the line, and the longest run of them that fits.
            std::vector<std::size_t> bounds;
            for (std::size_t i = start; i < stop; i = nextChar(s, i))
                bounds.push_back(nextChar(s, i));
            std::size_t lo = 0, hi = bounds.size(); // bounds[lo - 1] fits, bounds[hi] not
            while (lo < hi) {
                const std::size_t mid = (lo + hi) / 2;
                if (width(s.substr(start, bounds[mid] - start)) <= maxWidth)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            // At least one character per line, however narrow the rectangle.
            const std::size_t fit = lo == 0 ? bounds[0] : bounds[lo - 1];
            // The last place to break at or before `fit`: after a space, or beside a character
            // of a script that breaks anywhere.
            std::size_t cut = std::string::npos;
            for (std::size_t i = start; i < stop; i = nextChar(s, i)) {
                const std::size_t after = nextChar(s, i);
                if (s[i] == ' ' && i <= fit && i > start)
                    cut = i;
                if (after <= fit && after < stop &&
                    (breaksAnywhere(codePointAt(s, i)) || breaksAnywhere(codePointAt(s, after))))
                    cut = after;
                if (after > fit)
                    break;
            }
            std::size_t next = 0;
            if (cut == std::string::npos || cut <= start) {
                cut = fit;
                next = fit;
            } else {
                next = cut;
            }
            std::size_t lineEnd = cut;
            while (lineEnd > start && s[lineEnd - 1] == ' ')
                --lineEnd;
            emit(start, lineEnd);
            while (next < stop && s[next] == ' ')
                ++next;
            start = next;
        } while (start < stop);
    }

    HDC m_dc;
    UINT m_format;
    int m_lineHeight = 0;
    int m_ascent = 0;
    int m_tab = TabColumns;
};

} // namespace

int DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
    if (!dc || !rect || (!text && length != 0))
        return 0;
    const std::string_view all =
        length < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(length));
    Layout layout(dc, format);
    const int maxWidth = rect->right - rect->left;
    std::vector<Line> lines = layout.lines(layout.stripPrefixes(all), maxWidth);
    int widest = 0;
    bool shortened = false;
    for (Line& line : lines) {
        shortened = layout.ellipsize(line, maxWidth) || shortened;
        widest = std::max(widest, layout.width(line.text));
    }
    if ((format & DT_MODIFYSTRING) && shortened && lines.size() == 1) {
        // The caller's buffer: what it gave, plus room for the ellipsis.
        char* out = const_cast<char*>(text);
        std::memcpy(out, lines.front().text.data(), lines.front().text.size());
        out[lines.front().text.size()] = '\0';
    }
    const int height = static_cast<int>(lines.size()) * layout.lineHeight();
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM)
            y = rect->bottom - height;
        else if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - height) / 2;
    }
    for (const Line& line : lines) {
        const int w = layout.width(line.text);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (maxWidth - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        layout.draw(line, x, y, *rect);
        y += layout.lineHeight();
    }
    return y - rect->top;
}
