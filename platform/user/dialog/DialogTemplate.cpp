/*
 * Turns the bytes of a dialog template, in the plain or the extended layout, into a
 * DialogTemplate. A Reader walks the bytes once from front to back, and parse asks it for each
 * field in the order the layout stores them, so the order of the calls is the format itself. A
 * read past the end does not stop the parse at once: it marks the Reader as failed and yields
 * zeros, and parse checks for that between items and at the end.
 */
#include "platform/user/dialog/internal/DialogTemplate.h"

#include "platform/kernel/internal/Utf16.h"

namespace user {

namespace {

constexpr DWORD SetFontStyle = 0x40; // DS_SETFONT
constexpr WORD ExtendedSignature = 0xFFFF;
constexpr WORD OrdinalMark = 0xFFFF;

// Failure is sticky: once m_ok is false, later reads give zeros or empty values and nothing sets
// it back. The bytes are borrowed and must outlive the Reader.
class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : m_data(data), m_size(size) {}

    bool ok() const { return m_ok; }
    WORD word() {
        if (!need(2))
            return 0;
        // Low byte first, put together byte by byte so that the data needs no alignment: 0x34,
        // 0x12 gives 0x1234.
        const auto v = static_cast<WORD>(m_data[m_at] | (m_data[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    DWORD dword() {
        // Read in its own statement, because the operands of | have no fixed order and the low
        // word must come first.
        const DWORD lo = word();
        return lo | (static_cast<DWORD>(word()) << 16);
    }
    SHORT shortValue() { return static_cast<SHORT>(word()); }
    BYTE byte() {
        if (!need(1))
            return 0;
        return m_data[m_at++];
    }
    std::string text() {
        std::u16string units;
        for (WORD c = word(); m_ok && c != 0; c = word())
            units.push_back(static_cast<char16_t>(c));
        return kernel::utf16ToUtf8(units);
    }
    // 0 for none, 0xFFFF and a number, or a string.
    TemplateName name() {
        TemplateName n;
        const WORD first = word();
        if (first == OrdinalMark) {
            n.isNumber = true;
            n.number = word();
        } else if (first != 0) {
            // The word just read was the string's first character, so step back and let text()
            // read it again.
            m_at -= 2;
            n.text = text();
        }
        return n;
    }
    void alignDword() {
        // Rounds up to a multiple of 4 counted from the start of the template: 5 becomes 8, and 8
        // stays.
        m_at = (m_at + 3) & ~std::size_t(3);
        if (m_at > m_size)
            m_ok = false;
    }
    std::vector<BYTE> bytes(std::size_t n) {
        if (!need(n))
            return {};
        std::vector<BYTE> out(m_data + m_at, m_data + m_at + n);
        m_at += n;
        return out;
    }

private:
    bool need(std::size_t n) {
        // Subtracting avoids the overflow that m_at + n could have. It relies on m_at not
        // exceeding m_size; where alignDword breaks that, m_ok is already false and is tested
        // first.
        if (!m_ok || m_size - m_at < n) {
            m_ok = false;
            return false;
        }
        return true;
    }

    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
    bool m_ok = true;
};

} // namespace

std::optional<DialogTemplate> DialogTemplate::parse(const void* data, std::size_t size) {
    if (!data)
        return std::nullopt;
    Reader in(static_cast<const BYTE*>(data), size);
    DialogTemplate t;
    const WORD version = in.word();
    const WORD signature = in.word();
    t.extended = version == 1 && signature == ExtendedSignature;
    WORD count = 0;
    if (t.extended) {
        t.helpId = in.dword();
        t.exStyle = in.dword();
        t.style = in.dword();
    } else {
        // The plain layout starts with the style, whose low and high words were just read.
        t.style = version | (static_cast<DWORD>(signature) << 16);
        t.exStyle = in.dword();
    }
    count = in.word();
    t.x = in.shortValue();
    t.y = in.shortValue();
    t.cx = in.shortValue();
    t.cy = in.shortValue();
    t.menu = in.name();
    t.windowClass = in.name();
    t.title = in.text();
    if (t.style & SetFontStyle) {
        t.hasFont = true;
        t.pointSize = in.word();
        if (t.extended) {
            t.weight = in.word();
            t.italic = in.byte() ? TRUE : FALSE;
            t.charset = in.byte();
        }
        t.faceName = in.text();
    }
    // Testing ok() ends the loop early when the count promises more items than the data holds.
    for (WORD i = 0; i < count && in.ok(); ++i) {
        in.alignDword();
        DialogItem item;
        if (t.extended) {
            item.helpId = in.dword();
            item.exStyle = in.dword();
            item.style = in.dword();
        } else {
            // The plain layout stores the style before the extended style, the reverse of the
            // extended one, and has no help identifier.
            item.style = in.dword();
            item.exStyle = in.dword();
        }
        item.x = in.shortValue();
        item.y = in.shortValue();
        item.cx = in.shortValue();
        item.cy = in.shortValue();
        item.id = t.extended ? in.dword() : in.word();
        item.windowClass = in.name();
        item.title = in.name();
        const WORD extra = in.word();
        if (extra) {
            // The creation data sits on a WORD boundary after its count in both layouts.
            item.creationData = in.bytes(extra);
        }
        t.items.push_back(std::move(item));
    }
    // Earlier failures surface here, so a cut-off template gives nothing rather than one half
    // filled with zeros.
    if (!in.ok())
        return std::nullopt;
    return t;
}

} // namespace user
