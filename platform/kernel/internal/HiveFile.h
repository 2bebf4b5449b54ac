// The hive on disk: one REGEDIT4 text file per user, shared safely by every program that uses it.
// Start at current() (reading) and modify() (every change).
//
// Files, all in one directory, by default $XDG_CONFIG_HOME/hlvry (XDG_CONFIG_HOME unset, empty or
// relative means ~/.config), created with mode 0700 when the first change is written:
//   registry.reg                       the hive (mode 0600), or a symbolic link to it
//   registry.reg.lock                  an empty file that writers flock(2)
//   registry.reg.tmp                   the next hive while it is being written (beside the file
//                                      a symbolic link leads to, named after that file)
//   registry.reg.corrupt-YYYYMMDDTHHMMSS  a hive that could not be parsed, moved aside (UTC time;
//                                      "-2", "-3"... appended when that name is taken)
//
// The hive is at most MaxSize bytes: a larger file is refused on reading (and kept aside as one
// that cannot be parsed), and a change that would make the file larger is refused on writing,
// the old file kept and one line said on stderr, so the program never writes what it would not
// read back.
//
// Reading: current() looks at the file's identity (device, inode, size, modification and change
// times) and parses it again only when that changed, so a value written by another program is
// seen at the next look. The file last read or written is kept open, so its inode number cannot
// be given to another file while it is the one remembered. A file that is missing is an empty
// hive. Only a regular file is read, and it is looked at before it is opened: a FIFO, a device
// or a directory where the hive should be gives the defaults, one line on stderr, and is never
// written over (changes fail with ERROR_ACCESS_DENIED).
//
// Writing: modify() takes the lock, brings the hive up to the file (parsing it again only when
// its identity changed since it was last read or written, so a run of changes costs one parse,
// not one each, while values written meanwhile by another program are still kept), applies the
// change, writes registry.reg.tmp, fsyncs it, renames it over registry.reg, fsyncs the directory
// and unlocks. A program killed at any moment leaves either the old file or the new one. A change
// that fails (read-only or full disk, lock not obtained within a few seconds, too large) returns
// its error and leaves the file as it was; the hive is read from it again at the next look.
//
// A registry.reg that is a symbolic link stays one: the file it leads to is replaced, through a
// temporary beside that file.
//
// A file that cannot be parsed is moved aside under the lock, never written over, the reason
// goes to stderr, and the hive starts empty (every setting at its default). If it cannot be moved
// aside (read-only directory), it stays, reads see an empty hive and changes fail.
#pragma once

#include "platform/kernel/internal/RegistryHive.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <sys/types.h>

namespace kernel {

class HiveFile {
public:
    static constexpr const char* FileName = "registry.reg";
    // The largest hive file read or written. A hive is a few kilobytes; anything near this is
    // not one of ours.
    static constexpr std::size_t MaxSize = 16 * 1024 * 1024;

    explicit HiveFile(std::string directory);
    ~HiveFile();
    HiveFile(const HiveFile&) = delete;
    HiveFile& operator=(const HiveFile&) = delete;

    // $XDG_CONFIG_HOME/hlvry, or ~/.config/hlvry; empty when no home directory is known.
    static std::string defaultDirectory();

    const std::string& directory() const { return m_directory; }
    std::string path() const;

    // The hive as the file holds it now.
    const Hive& current();

    // A change to apply to the hive as the file holds it. It sets `changed` when there is something
    // to write; any result but ERROR_SUCCESS cancels the write and is returned as it is.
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
    enum class Load { Parsed, Missing, Unparsable, Unreadable, NotAFile };

    Load read(Hive& hive, Stamp& stamp, int& held, HiveParseError& error, int& err) const;
    LONG loadLocked();
    void adopt(Hive hive, const Stamp& stamp, int held);
    void forget();
    LONG setAside(const HiveParseError& error);
    LONG write();
    LONG ensureDirectory() const;

    std::string m_directory;
    Hive m_hive;
    Stamp m_stamp;        // the file as m_hive was taken from it
    bool m_known = false; // m_hive is that file's content, fit to apply a change to
    int m_held = -1;      // that file, open, or -1
    bool m_saidTooLarge = false;
    std::string m_setAside;
};

// The registry error code for an errno value of a failed file operation.
LONG errorFromErrno(int err);

} // namespace kernel
