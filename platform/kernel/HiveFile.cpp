// Reading, locking and atomically replacing the hive file. The order of steps in modify() and
// write() is what keeps the file whole when a program dies or two programs write at once.
#include "platform/kernel/internal/HiveFile.h"

#include "platform/kernel/ErrorCodes.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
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

// The file a write replaces: `path` itself, or, when it is a symbolic link, the file the chain
// of links leads to (which need not exist yet), so that the links stay.
LONG writeTarget(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0)
            return errno == ENOENT ? ERROR_SUCCESS : errorFromErrno(errno);
        if (!S_ISLNK(st.st_mode))
            return ERROR_SUCCESS;
        char link[PATH_MAX];
        ssize_t n = ::readlink(target.c_str(), link, sizeof link);
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof link)
            return n < 0 ? errorFromErrno(errno) : ERROR_PATH_NOT_FOUND;
        std::string next(link, static_cast<std::size_t>(n));
        if (next.front() != '/')
            next = target.substr(0, target.rfind('/') + 1) + next; // relative to the link's place
        target = std::move(next);
    }
    return errorFromErrno(ELOOP);
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

HiveFile::~HiveFile() {
    if (m_held >= 0)
        ::close(m_held);
}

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

HiveFile::Load HiveFile::read(Hive& hive, Stamp& stamp, int& held, HiveParseError& error,
                              int& err) const {
    // Looked at before it is opened: opening a FIFO waits for a writer, opening a device can act.
    struct stat st;
    if (::stat(path().c_str(), &st) != 0) {
        err = errno;
        return err == ENOENT ? Load::Missing : Load::Unreadable;
    }
    if (!S_ISREG(st.st_mode))
        return Load::NotAFile;
    // Non-blocking still, and looked at again once open, for a file replaced in between.
    int fd = ::open(path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        err = errno;
        return err == ENOENT ? Load::Missing : Load::Unreadable;
    }
    if (::fstat(fd, &st) != 0) {
        err = errno;
        ::close(fd);
        return Load::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Load::NotAFile;
    }
    stamp = stampOf<Stamp>(st);
    const HiveParseError tooLarge{
        1, 1, "the file is larger than the " + std::to_string(MaxSize) + " bytes a hive may have"};
    if (static_cast<std::uintmax_t>(st.st_size) > MaxSize) {
        ::close(fd);
        error = tooLarge;
        return Load::Unparsable;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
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
        if (text.size() > MaxSize) {
            ::close(fd);
            error = tooLarge;
            return Load::Unparsable;
        }
    }
    std::optional<Hive> parsed = Hive::parse(text, &error);
    if (!parsed) {
        ::close(fd);
        return Load::Unparsable;
    }
    hive = std::move(*parsed);
    held = fd;
    return Load::Parsed;
}

void HiveFile::adopt(Hive hive, const Stamp& stamp, int held) {
    if (m_held >= 0)
        ::close(m_held);
    m_hive = std::move(hive);
    m_stamp = stamp;
    m_known = true;
    m_held = held;
}

void HiveFile::forget() {
    if (m_held >= 0)
        ::close(m_held);
    m_held = -1;
    m_hive = Hive();
    m_stamp = Stamp();
    m_known = false;
}

const Hive& HiveFile::current() {
    if (m_directory.empty())
        return m_hive;
    struct stat st;
    if (::stat(path().c_str(), &st) != 0) {
        if (errno == ENOENT && (m_stamp.exists || !m_known))
            adopt(Hive(), Stamp(), -1);
        return m_hive;
    }
    Stamp seen = stampOf<Stamp>(st);
    if (seen == m_stamp)
        return m_hive;

    Hive hive;
    Stamp stamp;
    int held = -1;
    HiveParseError error;
    int err = 0;
    auto useDefaults = [&] {
        // Seen but not usable: defaults, and no new attempt until the file changes.
        forget();
        m_stamp = seen;
    };
    switch (read(hive, stamp, held, error, err)) {
    case Load::Parsed:
        adopt(std::move(hive), stamp, held);
        break;
    case Load::Missing:
        adopt(Hive(), Stamp(), -1);
        break;
    case Load::Unreadable:
        useDefaults();
        break;
    case Load::NotAFile:
        useDefaults();
        std::fprintf(stderr,
                     "hlvry: %s: not a regular file; using the default settings and leaving it "
                     "as it is\n",
                     path().c_str());
        break;
    case Load::Unparsable: {
        // Moving the file aside needs the lock: another program may be replacing it right now.
        FileLock lock;
        if (lock.acquire(path() + ".lock") != ERROR_SUCCESS || loadLocked() != ERROR_SUCCESS)
            useDefaults();
        break;
    }
    }
    return m_hive;
}

LONG HiveFile::loadLocked() {
    struct stat st;
    if (m_known) {
        if (::stat(path().c_str(), &st) == 0 ? stampOf<Stamp>(st) == m_stamp
                                             : errno == ENOENT && !m_stamp.exists)
            return ERROR_SUCCESS; // the hive in memory is the file: no need to parse it again
    }
    Hive hive;
    Stamp stamp;
    int held = -1;
    HiveParseError error;
    int err = 0;
    switch (read(hive, stamp, held, error, err)) {
    case Load::Parsed:
        adopt(std::move(hive), stamp, held);
        return ERROR_SUCCESS;
    case Load::Missing:
        adopt(Hive(), Stamp(), -1);
        return ERROR_SUCCESS;
    case Load::Unreadable:
        m_known = false;
        return errorFromErrno(err);
    case Load::NotAFile:
        m_known = false;
        return ERROR_ACCESS_DENIED; // never replaced
    case Load::Unparsable:
        break;
    }
    if (LONG result = setAside(error); result != ERROR_SUCCESS) {
        m_known = false;
        return result;
    }
    adopt(Hive(), Stamp(), -1);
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

LONG HiveFile::write() {
    const std::string text = m_hive.serialize();
    if (text.size() > MaxSize) {
        if (!m_saidTooLarge)
            std::fprintf(stderr,
                         "hlvry: %s: not saved: the settings would take %zu bytes, more than the "
                         "%zu a hive may have; the file is kept as it was\n",
                         path().c_str(), text.size(), MaxSize);
        m_saidTooLarge = true; // once, not for every value of a save
        return ERROR_FILE_TOO_LARGE;
    }
    std::string target;
    if (LONG result = writeTarget(path(), target); result != ERROR_SUCCESS)
        return result;
    const std::string temporary = target + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errorFromErrno(errno);
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return errorFromErrno(err);
    };
    if (!writeAll(fd, text) || ::fsync(fd) != 0)
        return fail(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(errno);
    syncDirectory(directoryOf(target));
    // The new file stays open as the one the hive in memory now is.
    struct stat st;
    m_known = ::fstat(fd, &st) == 0;
    m_stamp = m_known ? stampOf<Stamp>(st) : Stamp();
    if (m_held >= 0)
        ::close(m_held);
    m_held = fd;
    m_saidTooLarge = false;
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

LONG HiveFile::modify(const Change& change) {
    if (m_directory.empty())
        return ERROR_PATH_NOT_FOUND;
    if (LONG result = ensureDirectory(); result != ERROR_SUCCESS)
        return result;
    FileLock lock;
    if (LONG result = lock.acquire(path() + ".lock"); result != ERROR_SUCCESS)
        return result;
    if (LONG result = loadLocked(); result != ERROR_SUCCESS)
        return result;
    // The change is made to the hive in memory, which is the file as it is now.
    bool changed = false;
    LONG result = change(m_hive, changed);
    if (result == ERROR_SUCCESS && changed)
        result = write();
    if (result != ERROR_SUCCESS)
        forget(); // the hive may hold what the file does not: read the file again next time
    return result;
}

} // namespace kernel
