// The hive on disk: one REGEDIT4 text file per user, shared safely by every program that uses it.
// Start at current() (reading) and modify() (every change).
//
// Files, all in one directory, by default $XDG_CONFIG_HOME/hlvry (XDG_CONFIG_HOME unset, empty or
// relative means ~/.config), created with mode 0700 when the first change is written:
//   registry.reg                       the hive (mode 0600)
//   registry.reg.lock                  an empty file that writers flock(2)
//   registry.reg.tmp                   the next hive while it is being written
//   registry.reg.corrupt-YYYYMMDDTHHMMSS  a hive that could not be parsed, moved aside (UTC time;
//                                      "-2", "-3"... appended when that name is taken)
//
// Reading: current() looks at the file's identity (device, inode, size, modification and change
// times) and parses it again only when that changed, so a value written by another program is
// seen at the next look. A file that is missing is an empty hive.
//
// Writing: modify() takes the lock, reads the file afresh (so that values written meanwhile by
// another program are kept), applies the change, writes registry.reg.tmp, fsyncs it, renames it
// over registry.reg, fsyncs the directory and unlocks. A program killed at any moment leaves
// either the old file or the new one. A change that fails (read-only or full disk, lock not
// obtained within a few seconds) returns its error, leaves the file and the hive as they were.
//
// A file that cannot be parsed is moved aside under the lock, never written over, the reason
// goes to stderr, and the hive starts empty (every setting at its default). If it cannot be moved
// aside (read-only directory), it stays, reads see an empty hive and changes fail.
#pragma once

#include "platform/kernel/internal/RegistryHive.h"

#include <ctime>
#include <functional>
#include <string>
#include <sys/types.h>

namespace kernel {

class HiveFile {
public:
    static constexpr const char* FileName = "registry.reg";

    explicit HiveFile(std::string directory);

    // $XDG_CONFIG_HOME/hlvry, or ~/.config/hlvry; empty when no home directory is known.
    static std::string defaultDirectory();

    const std::string& directory() const { return m_directory; }
    std::string path() const;

    // The hive as the file holds it now.
    const Hive& current();

    // A change to apply to the freshly read hive. It sets `changed` when there is something to
    // write; any result but ERROR_SUCCESS cancels the write and is returned as it is.
    using Change = std::function<LONG(Hive& hive, bool& changed)>;
    // Applies `change` under the lock and writes the result through; ERROR_SUCCESS or the error.
    LONG modify(const Change& change);

    // Where the last unparsable file was moved; empty when none was.
    const std::string& setAsidePath() const { return m_setAside; }

private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const Stamp& o) const;
    };
    enum class Load { Parsed, Missing, Unparsable, Unreadable };

    Load read(Hive& hive, Stamp& stamp, HiveParseError& error, int& err) const;
    LONG loadLocked(Hive& hive, Stamp& stamp);
    LONG setAside(const HiveParseError& error);
    LONG write(const Hive& hive, Stamp& stamp);
    LONG ensureDirectory() const;

    std::string m_directory;
    Hive m_hive;
    Stamp m_stamp;
    std::string m_setAside;
};

// The registry error code for an errno value of a failed file operation.
LONG errorFromErrno(int err);

} // namespace kernel
