// DialogTemplateBuilder: writes an extended dialog template (the layout the resource compiler
// gives DIALOGEX) in memory, for code that makes its dialogs at run time: message boxes, the
// common dialogs, tests. Describe the dialog, add its items, then hand `get()` to
// DialogBoxIndirectParamA or CreateDialogIndirectParamA; the builder owns the bytes, so keep it
// alive while the call runs. Positions and sizes are dialog units; text is UTF-8.
//
//     user::DialogTemplateBuilder b(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 180, 60, "Hi");
//     b.font(8, "MS Sans Serif");
//     b.item("BUTTON", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 65, 40, 50, 14);
//     DialogBoxIndirectParamA(instance, b.get(), owner, proc, 0);
#pragma once

#include "platform/user/Dialog.h"
#include "platform/user/dialog/internal/DialogTemplate.h"

#include <string>
#include <vector>

namespace user {

class DialogTemplateBuilder {
public:
    DialogTemplateBuilder(DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                          const std::string& title);

    // The dialog's font (adds DS_SETFONT).
    DialogTemplateBuilder& font(int points, const std::string& face, int weight = 400,
                                bool italic = false, int charset = 1);
    // A class of the dialog's own, or a menu resource, by name or number.
    DialogTemplateBuilder& windowClass(const TemplateName& name);
    DialogTemplateBuilder& menu(const TemplateName& name);

    // An item of a class given by name ("BUTTON", "msctls_updown32", ...). As the resource
    // compiler does, this adds WS_CHILD | WS_VISIBLE to the style.
    DialogTemplateBuilder& item(const std::string& className, const std::string& text, DWORD id,
                                DWORD style, int x, int y, int cx, int cy, DWORD exStyle = 0);
    // Any item: class and title by name or number (a predefined class, an icon's number),
    // with its style as given.
    DialogTemplateBuilder& item(const DialogItem& item);

    // The template; valid until the builder changes or goes.
    LPCDLGTEMPLATEA get();
    std::size_t size();
    const DialogTemplate& description() const { return m_template; }

    // The text name and the number of a name-or-number field.
    static TemplateName name(const std::string& text);
    static TemplateName number(WORD value);

private:
    void build();

    DialogTemplate m_template;
    std::vector<BYTE> m_bytes;
    bool m_built = false;
};

// The bytes of an extended template with the fields of `t` (`t.extended` is ignored).
std::vector<BYTE> writeDialogTemplate(const DialogTemplate& t);

} // namespace user
