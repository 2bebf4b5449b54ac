// A dialog from its template: the window, its font and dialog units, its place
// (DialogPlacement.cpp), the controls in template order, the default button, WM_INITDIALOG and the
// first focus. The modeless calls are here; DialogBox... (ModalLoop.cpp) makes its dialog here too.
#include "platform/user/dialog/internal/DialogCreation.h"

#include "platform/user/Menu.h"
#include "platform/user/MenuResource.h"
#include "platform/user/Window.h"
#include "platform/user/dialog/internal/DialogClass.h"
#include "platform/user/dialog/internal/DialogControls.h"
#include "platform/user/dialog/internal/DialogFocus.h"
#include "platform/user/dialog/internal/DialogFont.h"
#include "platform/user/dialog/internal/DialogPlacement.h"
#include "platform/user/dialog/internal/DialogTemplate.h"
#include "platform/user/internal/Desktop.h" // frameInsets
#include "platform/user/internal/UiFont.h"

#include <string>

namespace user {

namespace {

// "#<number>": how a number goes where a name is expected.
std::string numberName(WORD number) {
    std::string name(1, '#');
    name += std::to_string(number);
    return name;
}

// The class of a template item: the predefined numbers name the system's controls.
std::string itemClassName(const TemplateName& name) {
    if (!name.isNumber)
        return name.text;
    switch (name.number) {
    case ButtonClassNumber:
        return "BUTTON";
    case EditClassNumber:
        return "EDIT";
    case StaticClassNumber:
        return "STATIC";
    case ListBoxClassNumber:
        return "LISTBOX";
    case ScrollBarClassNumber:
        return "SCROLLBAR";
    case ComboBoxClassNumber:
        return "COMBOBOX";
    default:
        // Any other number goes on as a name, so 200 becomes "#200".
        return numberName(name.number);
    }
}

// A numeric title (an icon or a bitmap) reaches the control as "#<number>".
std::string itemText(const TemplateName& title) {
    return title.isNumber ? numberName(title.number) : title.text;
}

HMENU loadTemplateMenu(HINSTANCE instance, const TemplateName& menu) {
    if (menu.empty())
        return nullptr;
    if (menu.isNumber)
        return LoadMenuA(instance, MAKEINTRESOURCEA(menu.number));
    return LoadMenuA(instance, menu.text.c_str());
}

bool createControls(HINSTANCE instance, HWND dialog, const DialogTemplate& t, DialogState& state,
                    HFONT font) {
    bool defaultFound = false;
    for (const DialogItem& item : t.items) {
        const std::string className = itemClassName(item.windowClass);
        const std::string text = itemText(item.title);
        // Both edges are converted as positions and the size is their difference, so controls that
        // touch in dialog units also touch in pixels. With a base width of 7, x = 3 and cx = 3
        // give left 5 and right 11, a width of 6, where 3 units converted alone would give 5.
        const RECT r = dialogUnitsToPixels({item.x, item.y, item.x + item.cx, item.y + item.cy},
                                           state.baseUnits);
        // Each item becomes a child of the dialog whatever its template style says; this is also
        // what makes the menu argument below count as the control's id.
        const DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
        // WS_EX_NOPARENTNOTIFY keeps the dialog from getting WM_PARENTNOTIFY for its own controls.
        // The creation data points into the parsed template, so it lasts only as long as that
        // does, and an item without any passes null.
        HWND control = CreateWindowExA(
            item.exStyle | WS_EX_NOPARENTNOTIFY, className.c_str(), text.c_str(), style, r.left,
            r.top, r.right - r.left, r.bottom - r.top, dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
            item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data()));
        // The controls made so far are left in place; createDialog destroys the dialog and they go
        // with it.
        if (!control)
            return false;
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The first default push button is the default; any later one takes the plain look.
        if (dialogCode(control) & DLGC_DEFPUSHBUTTON) {
            if (defaultFound) {
                setPushButtonLook(control, false);
            } else {
                state.defaultId = static_cast<int>(item.id);
                defaultFound = true;
            }
        }
    }
    return true;
}

} // namespace

// Returns null when the template does not parse, a window cannot be made, or the dialog is gone by
// the end of WM_INITDIALOG. `modal` is null for a modeless dialog; otherwise it is kept in the
// dialog's record and tells at the end whether the run is already over.
HWND createDialog(HINSTANCE instance, const void* data, std::size_t size, HWND owner, DLGPROC proc,
                  LPARAM initParam, ModalRun* modal) {
    const auto parsed = DialogTemplate::parse(data, size);
    if (!parsed)
        return nullptr;
    const DialogTemplate& t = *parsed;

    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    const bool child = (style & WS_CHILD) || (style & DS_CONTROL);
    if (style & DS_CONTROL) {
        // A dialog inside another window: a child, navigated as part of its parent.
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU)) | WS_CHILD;
        exStyle |= WS_EX_CONTROLPARENT;
    }
    // A child needs a living parent, while a popup dialog may come without an owner.
    if (child && !IsWindow(owner))
        return nullptr;

    // Two variables because only a font made from the template belongs to this dialog. The
    // fallback is the shared control font, which the failure path below must not delete.
    HFONT ownedFont = createDialogFont(t, displayDpi());
    HFONT font = ownedFont ? ownedFont : defaultControlFont();
    const SIZE units = dialogBaseUnits(font);
    // The template's size is that of the client area, and as the rectangle starts at 0,0 its right
    // and bottom are the width and height. With base units of 8 by 16, 200 by 100 units become 400
    // by 200 pixels, and the frame is added around that.
    const RECT client = dialogUnitsToPixels({0, 0, t.cx, t.cy}, units);
    // Taken after DS_MODALFRAME and DS_CONTROL have changed the styles, so that the insets match
    // the window really made.
    const RECT insets = frameInsets(style, exStyle);
    const SIZE frame{client.right + insets.left + insets.right,
                     client.bottom + insets.top + insets.bottom};
    const RECT origin = dialogUnitsToPixels({t.x, t.y, t.x, t.y}, units);
    POINT at{origin.left, origin.top};
    if (!child)
        at = placeDialog(t.style, at, owner, frame);

    const std::string className =
        t.windowClass.empty() ? std::string(WC_DIALOG) : itemClassName(t.windowClass);
    // For a child window the menu argument of CreateWindowExA means its id, so no menu is loaded
    // for one.
    HMENU menu = child ? nullptr : loadTemplateMenu(instance, t.menu);
    // DefDlgProcA picks the procedure up at WM_NCCREATE, inside the CreateWindowExA call, so it
    // has to be set beforehand; that way the procedure already sees the messages sent during
    // creation.
    prepareDialogWindow(proc);
    // Created hidden even if the template asks for WS_VISIBLE; the dialog is shown at the end,
    // once its controls, focus and default button are settled.
    HWND dialog = CreateWindowExA(exStyle, className.c_str(), t.title.c_str(), style & ~WS_VISIBLE,
                                  at.x, at.y, frame.cx, frame.cy, owner, menu, instance, nullptr);
    // Cleared in case the window's class never came to DefDlgProcA or creation failed before it;
    // otherwise the next dialog could pick up this procedure.
    prepareDialogWindow(nullptr);
    if (!dialog) {
        if (menu)
            DestroyMenu(menu);
        // The font is not in any dialog's record yet, so it has to be deleted here.
        if (ownedFont)
            DeleteObject(ownedFont);
        return nullptr;
    }
    // A class of the program's own that does not go through DefDlgProcA still gets a record.
    DialogState* state = dialogState(dialog);
    if (!state)
        state = &addDialogState(dialog);
    state->ownedFont = ownedFont;
    // Needed before the controls are made, which are placed with these units, and before
    // WM_INITDIALOG, where the procedure may call MapDialogRect.
    state->baseUnits = units;
    state->modal = modal;
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    if (!createControls(instance, dialog, t, *state, font)) {
        DestroyWindow(dialog);
        return nullptr;
    }

    // Null when the dialog has no tab stop; the procedure then gets a zero wParam and no focus is
    // set below.
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    const LRESULT focusFirst =
        SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG.
    if (!IsWindow(dialog))
        return nullptr;
    // A nonzero answer leaves the focus to the dialog manager; zero means the procedure has placed
    // it itself. The control is checked again because the procedure may have destroyed it.
    if (focusFirst && first && IsWindow(first))
        focusDialogControl(dialog, first);
    // The record is looked up afresh, since the messages sent above run the program's code and the
    // earlier pointer may no longer hold.
    if (DialogState* s = dialogState(dialog)) {
        HWND focus = GetFocus();
        // Noted before the dialog is shown, so that the activation that follows returns to this
        // control instead of the first tab stop.
        if (focus && dialogChildOf(dialog, focus))
            s->savedFocus = focus;
        updateDefaultLook(dialog, focus);
    }
    // A dialog that was ended during WM_INITDIALOG is never shown.
    if ((t.style & WS_VISIBLE) && !(modal && modal->ended))
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

// `size` is set only when the resource is found. The data belongs to the loaded module and is not
// freed by the caller.
const void* findDialogResource(HINSTANCE instance, LPCSTR name, std::size_t& size) {
    HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
    if (!resource)
        return nullptr;
    HGLOBAL loaded = LoadResource(instance, resource);
    size = SizeofResource(instance, resource);
    return loaded ? LockResource(loaded) : nullptr;
}

} // namespace user

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM initParam) {
    // The caller gives a bare pointer without a length, so a fixed bound stands in for the size
    // while parsing.
    return user::createDialog(instance, dialogTemplate, user::IndirectTemplateBound, owner, proc,
                              initParam, nullptr);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam) {
    std::size_t size = 0;
    const void* data = user::findDialogResource(instance, templateName, size);
    if (!data)
        return nullptr;
    return user::createDialog(instance, data, size, owner, proc, initParam, nullptr);
}
