// DialogTemplate: a dialog resource (RT_DIALOG) read into plain fields, for the dialog manager
// to create the dialog and its controls from. Both layouts are read: the extended one
// (DLGTEMPLATEEX, which starts with WORD 1, WORD 0xFFFF and carries help ids, DWORD control ids
// and the font's weight, italic flag and character set) and the plain one (DLGTEMPLATE). Text
// is UTF-8; a field that can be a number or a string (menu, class, control text) says which.
#pragma once

#include "platform/kernel/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace user {

// A name-or-number field of a template. Absent: neither number nor text.
struct TemplateName {
    WORD number = 0;
    bool isNumber = false;
    std::string text;
    bool empty() const { return !isNumber && text.empty(); }
    bool operator==(const TemplateName&) const = default;
};

// The predefined control classes, as templates number them.
inline constexpr WORD ButtonClassNumber = 0x0080;
inline constexpr WORD EditClassNumber = 0x0081;
inline constexpr WORD StaticClassNumber = 0x0082;
inline constexpr WORD ListBoxClassNumber = 0x0083;
inline constexpr WORD ScrollBarClassNumber = 0x0084;
inline constexpr WORD ComboBoxClassNumber = 0x0085;

struct DialogItem {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0; // dialog units
    DWORD id = 0;                       // a plain template's 16-bit id is widened as unsigned
    TemplateName windowClass;           // a number for the predefined classes
    TemplateName title;                 // a number for an icon or bitmap resource
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::string title;
    // Present when the style has DS_SETFONT (or DS_SHELLFONT).
    bool hasFont = false;
    WORD pointSize = 0;
    WORD weight = 0;
    BOOL italic = FALSE;
    BYTE charset = 0;
    std::string faceName;
    std::vector<DialogItem> items;

    // The template of `size` bytes at `data`; nothing when it is cut short or malformed.
    static std::optional<DialogTemplate> parse(const void* data, std::size_t size);
};

} // namespace user
