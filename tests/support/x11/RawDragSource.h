// A drag source that speaks XDND by hand, in a child process with its own connection, so that
// each answer of the target is seen exactly as sent: it enters (unless told not to) offering
// `types`, moves to (x, y), drops, serves XdndSelection with `data` (or never answers), and
// reports the XdndStatus and XdndFinished it got. The caller runs its own event loop meanwhile
// (the target is in the same process) until finished(). No X11 types.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_x11 {

struct RawDrag {
    std::vector<std::string> types;
    std::optional<std::string> data; // none: the conversion is never answered
    bool enter = true;
    bool vanishAfterDrop = false; // destroy the source window right after XdndDrop
};

struct RawAnswers {
    bool gotStatus = false;
    long status[5] = {};
    bool gotFinished = false;
    long finished[5] = {};
    long copyAction = 0; // the atom XdndActionCopy, to compare with
};

class RawDragSource {
public:
    // Starts the drag of `drag` at (x, y), screen coordinates, on the X window `target`.
    RawDragSource(std::uint32_t target, int x, int y, const RawDrag& drag);
    ~RawDragSource();
    RawDragSource(const RawDragSource&) = delete;
    RawDragSource& operator=(const RawDragSource&) = delete;

    // Whether the source has ended (or could not start).
    bool finished();
    // What the source got; none when it reported nothing (call after finished()).
    std::optional<RawAnswers> answers();

private:
    pid_t m_child = -1;
    int m_report = -1;
    bool m_ended = false;
};

} // namespace testing_x11
