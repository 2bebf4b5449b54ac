// Writing extended dialog templates in memory; see internal/DialogTemplateBuilder.h.
#include "platform/user/dialog/internal/DialogTemplateBuilder.h"

#include "platform/user/WindowStyles.h"

namespace user {

namespace {

constexpr WORD ExtendedVersion = 1;
constexpr WORD ExtendedSignature = 0xFFFF;
constexpr WORD OrdinalMark = 0xFFFF;

class Writer {
public:
    void word(WORD v) {
        m_out.push_back(static_cast<BYTE>(v & 0xFF));
        m_out.push_back(static_cast<BYTE>(v >> 8));
    }
    void dword(DWORD v) {
        word(static_cast<WORD>(v & 0xFFFF));
        word(static_cast<WORD>(v >> 16));
    }
    void byte(BYTE v) { m_out.push_back(v); }
    // UTF-8 to UTF-16, with its terminating zero.
    void text(const std::string& utf8) {
        for (std::size_t i = 0; i < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[i]);
            const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
            // The mask keeps the payload bits of the lead byte, and each following byte adds six
            // more. For C3 A9, extra is 1, the lead gives 3, and (3 << 6) | 0x29 is 0xE9. The test
            // on j stops at the end of the string if a sequence is cut short.
            char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
            std::size_t j = i + 1;
            for (int k = 0; k < extra && j < utf8.size(); ++k, ++j)
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
            i = j;
            if (cp >= 0x10000) {
                // Beyond 16 bits a character takes a surrogate pair: 0x1F600 less 0x10000 is
                // 0xF600, which gives 0xD83D and 0xDE00.
                cp -= 0x10000;
                word(static_cast<WORD>(0xD800 + (cp >> 10)));
                word(static_cast<WORD>(0xDC00 + (cp & 0x3FF)));
            } else {
                word(static_cast<WORD>(cp));
            }
        }
        word(0);
    }
    void name(const TemplateName& n) {
        if (n.isNumber) {
            word(OrdinalMark);
            word(n.number);
        } else {
            // An empty text becomes a single zero word, which a reader takes as no name.
            text(n.text);
        }
    }
    // A box in dialog units (the dialog's or an item's): x, y, cx, cy.
    void box(int x, int y, int cx, int cy) {
        for (int v : {x, y, cx, cy})
            word(static_cast<WORD>(v));
    }
    void alignDword() {
        while (m_out.size() % 4)
            m_out.push_back(0);
    }
    // Hands the buffer over without copying it, so this is the last call on a Writer.
    std::vector<BYTE> take() { return std::move(m_out); }

private:
    std::vector<BYTE> m_out;
};

} // namespace

// Writes the extended layout whatever t.extended says. The order of the fields must stay in step
// with DialogTemplate::parse.
std::vector<BYTE> writeDialogTemplate(const DialogTemplate& t) {
    Writer out;
    out.word(ExtendedVersion);
    out.word(ExtendedSignature);
    out.dword(t.helpId);
    out.dword(t.exStyle);
    out.dword(t.style);
    out.word(static_cast<WORD>(t.items.size()));
    out.box(t.x, t.y, t.cx, t.cy);
    out.name(t.menu);
    out.name(t.windowClass);
    out.text(t.title);
    // The style bit decides, not hasFont, because a reader has only the style to tell whether font
    // fields follow.
    if (t.style & DS_SETFONT) {
        out.word(t.pointSize);
        out.word(t.weight);
        out.byte(t.italic ? 1 : 0);
        out.byte(t.charset);
        out.text(t.faceName);
    }
    for (const DialogItem& item : t.items) {
        // Each item starts on a multiple of 4, which the strings and creation data before it may
        // have upset.
        out.alignDword();
        out.dword(item.helpId);
        out.dword(item.exStyle);
        out.dword(item.style);
        out.box(item.x, item.y, item.cx, item.cy);
        out.dword(item.id);
        out.name(item.windowClass);
        out.name(item.title);
        out.word(static_cast<WORD>(item.creationData.size()));
        for (BYTE b : item.creationData)
            out.byte(b);
    }
    return out.take();
}

DialogTemplateBuilder::DialogTemplateBuilder(DWORD style, DWORD exStyle, int x, int y, int cx,
                                             int cy, const std::string& title) {
    m_template.extended = true;
    m_template.style = style;
    m_template.exStyle = exStyle;
    m_template.x = static_cast<SHORT>(x);
    m_template.y = static_cast<SHORT>(y);
    m_template.cx = static_cast<SHORT>(cx);
    m_template.cy = static_cast<SHORT>(cy);
    m_template.title = title;
}

DialogTemplateBuilder& DialogTemplateBuilder::font(int points, const std::string& face, int weight,
                                                   bool italic, int charset) {
    // The style bit has to be set together with the fields, or writeDialogTemplate would leave the
    // font out.
    m_template.style |= DS_SETFONT;
    m_template.hasFont = true;
    m_template.pointSize = static_cast<WORD>(points);
    m_template.weight = static_cast<WORD>(weight);
    m_template.italic = italic ? TRUE : FALSE;
    m_template.charset = static_cast<BYTE>(charset);
    m_template.faceName = face;
    // Every change to the template after construction clears m_built, so that the next get() or
    // size() writes the bytes afresh.
    m_built = false;
    return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::windowClass(const TemplateName& name) {
    m_template.windowClass = name;
    m_built = false;
    return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::menu(const TemplateName& name) {
    m_template.menu = name;
    m_built = false;
    return *this;
}

DialogTemplateBuilder& DialogTemplateBuilder::item(const std::string& className,
                                                   const std::string& text, DWORD id, DWORD style,
                                                   int x, int y, int cx, int cy, DWORD exStyle) {
    DialogItem i;
    i.windowClass = name(className);
    i.title = name(text);
    i.id = id;
    // WS_CHILD and WS_VISIBLE are added here for the caller's convenience; the overload taking a
    // DialogItem stores its style untouched.
    i.style = style | WS_CHILD | WS_VISIBLE;
    i.exStyle = exStyle;
    i.x = static_cast<SHORT>(x);
    i.y = static_cast<SHORT>(y);
    i.cx = static_cast<SHORT>(cx);
    i.cy = static_cast<SHORT>(cy);
    return item(i);
}

DialogTemplateBuilder& DialogTemplateBuilder::item(const DialogItem& item) {
    m_template.items.push_back(item);
    m_built = false;
    return *this;
}

// Writes the bytes only when something changed since the last time, so get() and size() can be
// called repeatedly and in either order.
void DialogTemplateBuilder::build() {
    if (!m_built)
        m_bytes = writeDialogTemplate(m_template);
    m_built = true;
}

// The pointer leads into the builder's own buffer. It holds until the builder is destroyed or a
// change is followed by another get() or size(), which replaces the buffer.
LPCDLGTEMPLATEA DialogTemplateBuilder::get() {
    build();
    return reinterpret_cast<LPCDLGTEMPLATEA>(m_bytes.data());
}

std::size_t DialogTemplateBuilder::size() {
    build();
    return m_bytes.size();
}

TemplateName DialogTemplateBuilder::name(const std::string& text) {
    TemplateName n;
    n.text = text;
    return n;
}

// Makes a name that is written as the 0xFFFF mark and this value, where name() makes one written
// as a string.
TemplateName DialogTemplateBuilder::number(WORD value) {
    TemplateName n;
    n.isNumber = true;
    n.number = value;
    return n;
}

} // namespace user
