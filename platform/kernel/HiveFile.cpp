// Reading, locking and atomically replacing the hive file. The order of steps in modify() and
// write() is what keeps the file whole when a program dies or two programs write at once.
#include "platform/kernel/internal/HiveFile.h"

#include "platform/kernel/ErrorCodes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kernel {

namespace {

// A hive is a few kilobytes; anything this large is not one of ours.
constexpr off_t MaxHiveSize = 16 * 1024 * 1024;
// How long a writer waits for another one to finish before giving up.
constexpr auto LockPatience = std::chrono::seconds(5);

// An exclusive flock on the lock file, released when the object goes (closing the descriptor).
// The lock file is opened for every change, so a forked child never shares the parent's lock.
class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Polls with a non-blocking flock, because a blocking one could not give up at a deadline.
    // Meant to be called once per object: a second call would overwrite m_fd and leak the first
    // descriptor.
    LONG acquire(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // flock needs no write access, so a lock file that exists but cannot be opened for writing
        // still serves through a read-only descriptor.
        if (m_fd < 0 && (errno == EACCES || errno == EROFS))
            m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0)
            return errorFromErrno(errno);
        // The real steady clock: a manual test clock must not stop the wait from ending.
        auto deadline = std::chrono::steady_clock::now() + LockPatience;
        // The pause doubles from 100 microseconds (200, 400, 800, 1600, 3200) and then stays at
        // 5000, so a short wait ends quickly and a long one costs little.
        auto pause = std::chrono::microseconds(100);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
                return ERROR_LOCK_VIOLATION;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds(5000));
        }
        return ERROR_SUCCESS;
    }

private:
    int m_fd = -1;
};

// A write may take only part of the text, so the loop goes on from `done`. On false, errno still
// holds the cause for the caller.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename in `directory` durable; a file system that cannot sync directories is fine.
void syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// stat follows symbolic links, so a link to a directory counts as one.
bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// Folds errno values into the few codes callers see. EISDIR is also what read reports for anything
// that is not a regular file, so that case ends as ERROR_ACCESS_DENIED. Values not listed become
// ERROR_WRITE_FAULT.
LONG errorFromErrno(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERROR_DISK_FULL;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ERROR_PATH_NOT_FOUND;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_WRITE_FAULT;
    }
}

// Two stamps of a missing file are equal whatever their other fields hold. For existing files the
// inode shows a replacement by rename, and the change time shows even an edit that kept size and
// modification time.
bool HiveFile::Stamp::operator==(const Stamp& o) const {
    if (exists != o.exists)
        return false;
    return !exists ||
           (device == o.device && inode == o.inode && size == o.size &&
            modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
            changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec);
}

namespace {

template <typename Stamp> Stamp stampOf(const struct stat& st) {
    Stamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = st.st_mtim;
    s.changed = st.st_ctim;
    return s;
}

} // namespace

HiveFile::HiveFile(std::string directory) : m_directory(std::move(directory)) {}

// Tries XDG_CONFIG_HOME, then HOME, then the user database, and takes only absolute paths, so the
// hive's place never depends on the working directory. With no home found the result is empty; for
// such a directory current() never touches the disk and modify() refuses.
std::string HiveFile::defaultDirectory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/hlvry";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else {
        struct passwd pw;
        struct passwd* found = nullptr;
        char buf[4096];
        if (::getpwuid_r(::getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    if (home.empty())
        return {};
    return home + "/.config/hlvry";
}

std::string HiveFile::path() const {
    return m_directory + "/" + FileName;
}

// Fills only what fits the result: `hive` on Parsed, `error` on Unparsable, `err` on Missing or
// Unreadable. It takes no lock, and needs none for a whole picture of files made by write(), since
// a rename leaves an already opened file as it was.
HiveFile::Load HiveFile::read(Hive& hive, Stamp& stamp, HiveParseError& error, int& err) const {
    int fd = ::open(path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == ENOENT ? Load::Missing : Load::Unreadable;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the stamp belongs to the very file read below
    // even if another program replaces it meanwhile.
    if (::fstat(fd, &st) != 0) {
        err = errno;
        ::close(fd);
        return Load::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        err = EISDIR; // a directory or device where the hive should be: never replace it
        ::close(fd);
        return Load::Unreadable;
    }
    stamp = stampOf<Stamp>(st);
    if (st.st_size > MaxHiveSize) {
        ::close(fd);
        error = {1, 1, "the file is too large to be a hive"};
        return Load::Unparsable;
    }
    std::string text;
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            ::close(fd);
            return Load::Unreadable;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
        // Checked again while reading, because the file may grow after fstat gave its size.
        if (text.size() > static_cast<std::size_t>(MaxHiveSize)) {
            ::close(fd);
            error = {1, 1, "the file is too large to be a hive"};
            return Load::Unparsable;
        }
    }
    ::close(fd);
    std::optional<Hive> parsed = Hive::parse(text, &error);
    if (!parsed)
        return Load::Unparsable;
    hive = std::move(*parsed);
    return Load::Parsed;
}

// Serves the cached hive while the file's stamp is unchanged, so the usual call costs one stat.
// The reference is to m_hive itself, whose content a later reload or modify() replaces.
const Hive& HiveFile::current() {
    if (m_directory.empty())
        return m_hive;
    struct stat st;
    if (::stat(path().c_str(), &st) != 0) {
        // Only a file that has vanished empties the cache; after another stat failure the last
        // known content stays in use.
        if (errno == ENOENT && m_stamp.exists) {
            m_hive = Hive();
            m_stamp = Stamp();
        }
        return m_hive;
    }
    Stamp seen = stampOf<Stamp>(st);
    if (seen == m_stamp)
        return m_hive;

    Hive hive;
    Stamp stamp;
    HiveParseError error;
    int err = 0;
    switch (read(hive, stamp, error, err)) {
    case Load::Parsed:
        m_hive = std::move(hive);
        // The stamp from read() is kept, not `seen`: the file may have been replaced between the
        // stat and the open, and the stamp must match the content.
        m_stamp = stamp;
        break;
    case Load::Missing:
        m_hive = Hive();
        m_stamp = Stamp();
        break;
    case Load::Unreadable:
        // Seen but not readable: defaults, and no new attempt until the file changes.
        m_hive = Hive();
        m_stamp = seen;
        break;
    case Load::Unparsable: {
        // Moving the file aside needs the lock: another program may be replacing it right now.
        FileLock lock;
        // loadLocked reads the file afresh, since a writer may have put a good one in place before
        // the lock was won. If either step fails, keeping `seen` stops each later call from trying
        // again on the same file.
        if (lock.acquire(path() + ".lock") == ERROR_SUCCESS &&
            loadLocked(hive, stamp) == ERROR_SUCCESS) {
            m_hive = std::move(hive);
            m_stamp = stamp;
        } else {
            m_hive = Hive();
            m_stamp = seen;
        }
        break;
    }
    }
    return m_hive;
}

// The caller must hold the lock, because a damaged file is renamed here. A missing or set-aside
// file counts as success with an empty hive, but an unreadable one is an error, so modify() stops
// before replacing content it could not see.
LONG HiveFile::loadLocked(Hive& hive, Stamp& stamp) {
    HiveParseError error;
    int err = 0;
    switch (read(hive, stamp, error, err)) {
    case Load::Parsed:
        return ERROR_SUCCESS;
    case Load::Missing:
        hive = Hive();
        stamp = Stamp();
        return ERROR_SUCCESS;
    case Load::Unreadable:
        return errorFromErrno(err);
    case Load::Unparsable:
        break;
    }
    if (LONG result = setAside(error); result != ERROR_SUCCESS)
        return result;
    hive = Hive();
    stamp = Stamp();
    return ERROR_SUCCESS;
}

// Keeps the damaged file under a name with the UTC time. If that name is taken it tries the
// endings -2 to -999, then gives up with ERROR_WRITE_FAULT and leaves the file where it is.
LONG HiveFile::setAside(const HiveParseError& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%dT%H%M%S", &utc);
    const std::string base = path() + ".corrupt-" + when;
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        struct stat st;
        // rename would silently replace an existing file, hence this check; lstat makes a dangling
        // link count as taken too.
        if (::lstat(candidate.c_str(), &st) == 0)
            continue;
        if (errno != ENOENT)
            return errorFromErrno(errno);
        // Only writers holding the lock make these names, so the name is still free here.
        if (::rename(path().c_str(), candidate.c_str()) != 0)
            return errorFromErrno(errno);
        syncDirectory(m_directory);
        m_setAside = candidate;
        std::fprintf(stderr, "hlvry: %s: %s; kept as %s, starting with an empty registry\n",
                     path().c_str(), error.describe().c_str(), candidate.c_str());
        return ERROR_SUCCESS;
    }
    return ERROR_WRITE_FAULT;
}

// The text goes to a temporary file that is synced before the rename, so the real name refers to
// either the old hive or the complete new one. The temporary name is fixed, so the caller must
// hold the lock; O_TRUNC clears what an interrupted run left behind.
LONG HiveFile::write(const Hive& hive, Stamp& stamp) {
    const std::string text = hive.serialize();
    const std::string temporary = path() + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errorFromErrno(errno);
    auto fail = [&](int err) {
        ::unlink(temporary.c_str());
        return errorFromErrno(err);
    };
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        // Saved first, as close and unlink may overwrite errno.
        int err = errno;
        ::close(fd);
        return fail(err);
    }
    if (::close(fd) != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), path().c_str()) != 0)
        return fail(errno);
    syncDirectory(m_directory);
    struct stat st;
    // Taken after the rename, which can alter the change time. If stat fails, the blank stamp
    // makes the next current() read the file again.
    stamp = ::stat(path().c_str(), &st) == 0 ? stampOf<Stamp>(st) : Stamp();
    return ERROR_SUCCESS;
}

LONG HiveFile::ensureDirectory() const {
    if (isDirectory(m_directory))
        return ERROR_SUCCESS;
    // Make each missing level, as mkdir -p would, private to the user.
    for (std::size_t slash = 1; slash <= m_directory.size(); ++slash) {
        // Acts only at a slash or at the end: for "/a/b" it makes "/a" at 2 and "/a/b" at 4.
        // EEXIST is accepted even for a plain file, which the last isDirectory check then catches.
        if (slash < m_directory.size() && m_directory[slash] != '/')
            continue;
        std::string prefix = m_directory.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return errorFromErrno(errno);
    }
    return isDirectory(m_directory) ? ERROR_SUCCESS : ERROR_PATH_NOT_FOUND;
}

// Applies the change to a fresh read of the file, not to the cache, so that what other programs
// wrote is kept. The lock is held from before that read until the return; releasing it earlier
// would let two writers start from the same content and lose one change.
LONG HiveFile::modify(const Change& change) {
    if (m_directory.empty())
        return ERROR_PATH_NOT_FOUND;
    if (LONG result = ensureDirectory(); result != ERROR_SUCCESS)
        return result;
    FileLock lock;
    if (LONG result = lock.acquire(path() + ".lock"); result != ERROR_SUCCESS)
        return result;
    Hive hive;
    Stamp stamp;
    if (LONG result = loadLocked(hive, stamp); result != ERROR_SUCCESS)
        return result;
    bool changed = false;
    if (LONG result = change(hive, changed); result != ERROR_SUCCESS)
        return result; // the cache is left alone: the next look compares stamps again
    // Without a change the file is not rewritten, yet the cache below still takes the content just
    // read.
    if (changed) {
        if (LONG result = write(hive, stamp); result != ERROR_SUCCESS)
            return result;
    }
    m_hive = std::move(hive);
    m_stamp = stamp;
    return ERROR_SUCCESS;
}

} // namespace kernel
