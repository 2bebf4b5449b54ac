// How a single-line edit control looks: where its text goes inside the field frame, where each
// position of the text lies (EditLayout), and the painting of the frame, the text, the selection
// and the caret (paintEdit). EditControl (Edit.cpp) decides what to show and hands it over as an
// EditLook; everything here is drawing and measuring.
//
// The field frame (ControlLook's fieldFrame) is drawn just inside the client area, where the
// control paints; the border that WS_BORDER or WS_EX_CLIENTEDGE adds around it is non-client
// area, which the window system leaves to the parent's painting.
#pragma once

#include "platform/kernel/Types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace user {

// Sizes of the field at a DPI: the frame's line (doubled while focused, so twice is kept free),
// the space between the frame and the text, and the caret's width.
struct EditMetrics {
    int border = 1;
    int padding = 2;
    int caretWidth = 1;
};
EditMetrics editMetrics(int dpi);

// Where the text's line lies in a client rectangle: `framed` keeps room for the frame.
RECT editTextArea(const RECT& client, bool framed, int lineHeight, const EditMetrics& m);

// The x of each byte position of a text, from the start of the text, measured with a font. A
// position inside a character has the x of that character's start.
class EditLayout {
public:
    // With a `mask`, every character of `text` takes the mask's width (a password shown as a
    // row of dots).
    void measure(HFONT font, const std::string& text, const std::string& mask = {});
    int x(std::size_t position) const;
    int width() const { return m_x.empty() ? 0 : m_x.back(); }
    int lineHeight() const { return m_lineHeight; }
    // The character boundary nearest to `x`.
    std::size_t positionAt(int x) const;
    std::size_t size() const { return m_x.empty() ? 0 : m_x.size() - 1; }

private:
    std::vector<int> m_x;
    std::vector<bool> m_boundary;
    int m_lineHeight = 0;
};

// Everything one paint of the control shows.
struct EditLook {
    RECT client{};
    RECT textArea{};
    HFONT font = nullptr;
    const std::string* text = nullptr; // as shown: a password's mask

    const EditLayout* layout = nullptr;
    int origin = 0; // client x of the text's start: alignment and scrolling applied
    std::size_t selectionStart = 0;
    std::size_t selectionEnd = 0;
    bool showSelection = false;
    bool showCaret = false;
    std::size_t caret = 0;
    bool enabled = true;
    bool focused = false;
    bool framed = false;
    EditMetrics metrics;
    HBRUSH background = nullptr; // what the parent answered to WM_CTLCOLOR...
    COLORREF textColour = 0;     // the DC's colours after that answer
    COLORREF backgroundColour = 0;
};

void paintEdit(HDC dc, const EditLook& look);

} // namespace user
