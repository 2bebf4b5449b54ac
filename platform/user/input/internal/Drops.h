// Files dropped from other programs: which windows take them, where a drop goes, and the drops
// handed to windows and not yet finished. The calls of the drop handle itself (DragQueryFileA,
// DragFinish...) are in platform/shell/ and read the records kept here.
//
// A window takes files when it has WS_EX_ACCEPTFILES. A drop at a point goes to the first such
// window from the deepest window under the point up through its parents and then its owners; it
// is posted WM_DROPFILES with a new drop handle. A drop with no files, or that finds no window
// taking files, posts nothing.
#pragma once

#include "platform/display/Backend.h"
#include "platform/kernel/Types.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace user {

struct WindowObject;

// What a drop handle holds: the paths (UTF-8) and where the drop was, in the client coordinates
// of the window it went to.
struct DroppedFiles {
    std::vector<std::string> paths;
    POINT point{0, 0};
    bool inClient = false;
    HWND window = nullptr; // the window it was posted to
};

class Drops {
public:
    // A display's Drop event: post WM_DROPFILES to the window that takes it, if any.
    void deliver(const display::Event& e);
    // Tell the display which surfaces a drop can reach a window taking files through: call
    // after a window's extended style, its existence or its relations changed.
    void refresh();

    // The record behind a drop handle; null for one never made or already finished.
    const DroppedFiles* find(HDROP drop) const;
    // Free a drop handle; false when it was not open.
    bool finish(HDROP drop);
    std::size_t openCount() const { return m_open.size(); }
    // A window going away takes the drops posted to it and not finished along: its queued
    // WM_DROPFILES will never be read.
    void forget(HWND window);
    void clear();

    // The window that a drop at the screen point on this top-level window reaches, or null.
    static WindowObject* targetAt(WindowObject& top, POINT screen);

private:
    std::map<HDROP, DroppedFiles> m_open;
    std::uintptr_t m_nextHandle = 0xD0000;
    std::set<display::SurfaceId> m_targets; // surfaces the display was told take drops
};

} // namespace user
