// The registry calls over a hive in a temporary XDG_CONFIG_HOME: key creation and handles, the
// size protocol of queries, persistence of every type, and the hive staying whole when programs
// write at once, get killed while saving, or find their directory read-only.
#include "platform/kernel/internal/Registry.h"
#include "tests/support/TemporaryHive.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace kernel;
namespace fs = std::filesystem;

// The bytes of a literal, zeros written in it included, the implicit final one not.
template <std::size_t N> std::vector<BYTE> bytes(const char (&s)[N]) {
    // N counts the implicit final zero, which is left out here. bytes("abc\0") has N = 5 and gives
    // the four bytes a, b, c and 0, a terminated string as a program would store it.
    return {s, s + N - 1};
}

// Gives each test a hive directory of its own. The calls go through the one Registry::instance()
// of the process, so a test that wants to act as another program calls reset() on it, in a child
// process where both programs must run side by side.
class RegistryTest : public ::testing::Test {
protected:
    std::string hivePath() const { return m_hive.file().string(); }
    std::string readHive() const { return m_hive.text(); }
    // The hive as another program starting now would read it.
    std::optional<Hive> hiveOnDisk() const { return Hive::parse(readHive()); }

    // Expects the key to be created or opened, and returns its handle. A failure is recorded as a
    // failed check, but the test goes on with whatever handle the call left.
    static HKEY create(const char* path, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
    // Passes the number in the byte order of the machine, with the 4 being the size of a DWORD.
    static LONG setDword(HKEY key, const char* name, DWORD value) {
        return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    }
    // Every failure becomes nullopt, so a missing value, a closed handle and data longer than four
    // bytes look the same here. The type is fetched but not compared.
    static std::optional<DWORD> queryDword(HKEY key, const char* name) {
        DWORD value = 0, size = sizeof value, type = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        return value;
    }
    // Runs `body` in a child process; true when it ended normally without a failed check.
    static bool inChild(const std::function<void()>& body) {
        pid_t child = ::fork();
        if (child == 0) {
            body();
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        // The order matters: after a failed fork child is -1, and waitpid would take that to mean
        // any child. A child ended by a signal fails WIFEXITED and counts as a failure.
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    testing_support::TemporaryHive m_hive;
    // Initialized from m_hive, which must therefore stay declared before it.
    const fs::path m_root = m_hive.directory();
};

TEST_F(RegistryTest, CreateMakesWholePathAsSectionsAndTellsDisposition) {
    DWORD disposition = 0;
    HKEY pos = create("Software\\Korvessa Lab\\Hlvry\\Pos", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The text includes the closing bracket and the newline, so a longer path that merely starts
    // the same way does not count as a match.
    for (const char* section :
         {"[HKEY_CURRENT_USER\\Software]\n", "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry]\n",
          "[HKEY_CURRENT_USER\\Software\\Korvessa Lab\\Hlvry\\Pos]\n"})
        EXPECT_NE(readHive().find(section), std::string::npos) << section;

    // Another case and a trailing backslash still lead to the existing key. The new handle differs
    // from the first, but both stand for the same key, so what is set through one is read through
    // the other.
    HKEY again = create("SOFTWARE\\korvessa lab\\HLVRY\\pos\\", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_NE(again, pos);
    EXPECT_EQ(setDword(again, "x", 5), ERROR_SUCCESS);
    EXPECT_EQ(queryDword(pos, "X"), 5u);

    // Starts as something other than null, so the check below proves that a failed open clears the
    // handle.
    HKEY opened = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Elsewhere", 0, KEY_READ, &opened),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(opened, nullptr);
    EXPECT_FALSE(hiveOnDisk()->find({"Software", "Elsewhere"})); // opening never creates
    // A null path opens the key behind the handle itself.
    EXPECT_EQ(RegOpenKeyExA(pos, nullptr, 0, KEY_READ, &opened), ERROR_SUCCESS);
    EXPECT_EQ(queryDword(opened, "x"), 5u);
}

TEST_F(RegistryTest, QueryFollowsTheSizeProtocol) {
    HKEY key = create("Software\\Q");
    ASSERT_EQ(RegSetValueExA(key, "s", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 4),
              ERROR_SUCCESS);
    // Stores three bytes without the final zero, for the row in which the query has to supply it.
    ASSERT_EQ(RegSetValueExA(key, "bare", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3),
              ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "d", 0x12345678), ERROR_SUCCESS);
    struct Row {
        const char* why;
        const char* name;
        bool withBuffer;
        // Goes in as the size of the buffer and comes back as the size of the data. When the
        // buffer is too small it reports what is needed: 3 goes in and 4 comes out for "abc" with
        // its zero. For a missing value it stays as it was.
        DWORD size; // in
        LONG result;
        DWORD sizeOut;
        std::vector<BYTE> data; // what the buffer must start with
    };
    const Row rows[] = {
        {"size only", "s", false, 0, ERROR_SUCCESS, 4, {}},
        {"too small", "s", true, 3, ERROR_MORE_DATA, 4, {}},
        {"exact, with its zero", "s", true, 4, ERROR_SUCCESS, 4, bytes("abc\0")},
        {"roomy", "s", true, 100, ERROR_SUCCESS, 4, bytes("abc\0")},
        {"stored without zero comes with one", "bare", true, 10, ERROR_SUCCESS, 4, bytes("abc\0")},
        {"dword", "d", true, 4, ERROR_SUCCESS, 4, {0x78, 0x56, 0x34, 0x12}},
        {"dword into two bytes", "d", true, 2, ERROR_MORE_DATA, 4, {}},
        {"caseless name", "D", true, 4, ERROR_SUCCESS, 4, {0x78, 0x56, 0x34, 0x12}},
        {"missing", "nope", true, 4, ERROR_FILE_NOT_FOUND, 4, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        BYTE buffer[100];
        // Fills the buffer with a byte that none of the rows expects. A zero that the query should
        // have added but did not would otherwise pass unnoticed if the memory happened to hold
        // one.
        std::memset(buffer, 0xcc, sizeof buffer);
        DWORD size = row.size, type = 0;
        EXPECT_EQ(RegQueryValueExA(key, row.name, nullptr, &type, row.withBuffer ? buffer : nullptr,
                                   &size),
                  row.result);
        EXPECT_EQ(size, row.sizeOut);
        // Compares as many bytes as the row lists, so rows with an empty list say nothing about
        // the contents of the buffer.
        EXPECT_TRUE(std::equal(row.data.begin(), row.data.end(), buffer));
    }
    DWORD type = 0;
    // With neither buffer nor size the call is a plain question about the type, and that is
    // allowed. A buffer without a size is refused, because the call could not know how much fits.
    EXPECT_EQ(RegQueryValueExA(key, "d", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    BYTE buffer[4];
    EXPECT_EQ(RegQueryValueExA(key, "d", nullptr, nullptr, buffer, nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, EveryTypePersistsForTheNextProgram) {
    struct Row {
        const char* name; // null: the default value
        DWORD type;
        std::vector<BYTE> data;
    };
    // The rows cover the different written forms: quoted text, text with line breaks that cannot
    // be quoted, a blob long enough to wrap, and a value without data. For that last one the data
    // pointer may be null, which must be accepted when the size is 0.
    const Row rows[] = {
        {"facename", REG_SZ, bytes("Times New Roman\0")},
        {"awkward", REG_SZ, bytes("\"q\" \\b\\ 時計\nnext\r\n\0")},
        {"empty", REG_SZ, {0}},
        {nullptr, REG_SZ, bytes("default\0")},
        {"color", REG_DWORD, {0x00, 0x00, 0xff, 0x00}},
        {"blob", REG_BINARY, std::vector<BYTE>(300, 0x5a)},
        {"path", REG_EXPAND_SZ, bytes("%HOME%\\x\0")},
        {"list", REG_MULTI_SZ, bytes("a\0b\0\0")},
        {"wide", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"nothing", REG_NONE, {}},
    };
    HKEY key = create("Software\\Korvessa Lab\\Hlvry\\Font");
    for (const Row& row : rows)
        ASSERT_EQ(RegSetValueExA(key, row.name, 0, row.type, row.data.data(),
                                 static_cast<DWORD>(row.data.size())),
                  ERROR_SUCCESS);

    Registry::instance().reset(); // as a program started afterwards
    HKEY later = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Korvessa Lab\\Hlvry\\Font", 0, KEY_READ,
                            &later),
              ERROR_SUCCESS);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name ? row.name : "(default)");
        // Larger than the longest value, the blob of 300 bytes. Cutting the vector to the reported
        // size afterwards makes the comparison cover the length as well as the bytes.
        std::vector<BYTE> data(400);
        DWORD size = static_cast<DWORD>(data.size()), type = 0;
        ASSERT_EQ(RegQueryValueExA(later, row.name, nullptr, &type, data.data(), &size),
                  ERROR_SUCCESS);
        data.resize(size);
        EXPECT_EQ(type, row.type);
        EXPECT_EQ(data, row.data);
    }
}

TEST_F(RegistryTest, HandlesAreCheckedAndNeverReused) {
    HKEY key = create("Software\\H");
    // Keeps each handle value ever returned. Every handle is closed before the next open, so a
    // registry that gave out freed numbers again would make insert report a duplicate.
    std::set<HKEY> seen{key};
    for (int i = 0; i < 50; ++i) {
        HKEY opened = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\H", 0, KEY_READ, &opened),
                  ERROR_SUCCESS);
        EXPECT_TRUE(seen.insert(opened).second);
        EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(opened), ERROR_INVALID_HANDLE);
        EXPECT_EQ(queryDword(opened, "x"), std::nullopt);
        EXPECT_EQ(setDword(opened, "x", 1), ERROR_INVALID_HANDLE);
    }
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x1234567)), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    // Closing a predefined root succeeds, unlike closing an unknown or null handle.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

    struct Row {
        const char* why;
        LONG result;
        LONG expected;
    };
    HKEY out = nullptr;
    HKEY readOnly = nullptr;
    // An empty path opens the same key again, this time with read access only. The rights belong
    // to the handle and not to the key.
    ASSERT_EQ(RegOpenKeyExA(key, "", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    // The calls run while this table is being filled, in the order of the rows, and the loop below
    // merely compares their results. HKEY_LOCAL_MACHINE acts as an empty root that cannot be
    // written: opening below it finds nothing, while creating and setting are denied.
    const Row rows[] = {
        {"set through a read-only handle", setDword(readOnly, "x", 1), ERROR_ACCESS_DENIED},
        {"create below HKEY_LOCAL_MACHINE",
         RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                         &out, nullptr),
         ERROR_ACCESS_DENIED},
        {"open below HKEY_LOCAL_MACHINE",
         RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &out), ERROR_FILE_NOT_FOUND},
        {"set on HKEY_LOCAL_MACHINE", setDword(HKEY_LOCAL_MACHINE, "x", 1), ERROR_ACCESS_DENIED},
        {"leading backslash", RegOpenKeyExA(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &out),
         ERROR_BAD_PATHNAME},
        {"empty key name",
         RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\\\H", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                         &out, nullptr),
         ERROR_BAD_PATHNAME},
        {"control character in a key name",
         RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\a\nb", 0, nullptr, 0, KEY_ALL_ACCESS,
                         nullptr, &out, nullptr),
         ERROR_INVALID_PARAMETER},
        {"volatile key",
         RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\V", 0, nullptr, REG_OPTION_VOLATILE,
                         KEY_ALL_ACCESS, nullptr, &out, nullptr),
         ERROR_INVALID_PARAMETER},
        {"control character in a value name",
         RegSetValueExA(key, "a\tb", 0, REG_DWORD, reinterpret_cast<const BYTE*>("1234"), 4),
         ERROR_INVALID_PARAMETER},
        {"data missing", RegSetValueExA(key, "x", 0, REG_BINARY, nullptr, 4),
         ERROR_INVALID_PARAMETER},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(row.result, row.expected);
    }
    // The refused volatile key must not have been saved as an ordinary one.
    EXPECT_EQ(readHive().find("[HKEY_CURRENT_USER\\Software\\V]"), std::string::npos);
}

TEST_F(RegistryTest, DeletesAndEnumerates) {
    HKEY key = create("Software\\E");
    for (const char* name : {"alpha", "beta", "gamma"})
        ASSERT_EQ(setDword(key, name, 1), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "BETA"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "beta"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(readHive().find("beta"), std::string::npos);

    std::vector<std::string> names;
    // The index counts the values that are left, so after beta is deleted, alpha is at 0 and gamma
    // at 1, and index 2 ends the loop.
    for (DWORD i = 0;; ++i) {
        char name[16];
        // Goes in as the size of the buffer with room for the zero, and comes back as the length
        // without it. It must be set again for each call, since the previous one has overwritten
        // it.
        DWORD length = sizeof name, size = 0;
        LONG result = RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, &size);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(length, std::strlen(name));
        EXPECT_EQ(size, 4u);
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "gamma"}));
    // One byte too few: alpha has five letters and needs a sixth byte for its zero.
    char small[5];
    DWORD length = sizeof small;
    EXPECT_EQ(RegEnumValueA(key, 0, small, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);

    HKEY child = create("Software\\E\\Child");
    char sub[16];
    EXPECT_EQ(RegEnumKeyA(key, 0, sub, sizeof sub), ERROR_SUCCESS);
    EXPECT_STREQ(sub, "Child");
    EXPECT_EQ(RegEnumKeyA(key, 1, sub, sizeof sub), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\E"), ERROR_ACCESS_DENIED); // has a child
    EXPECT_EQ(RegDeleteKeyA(key, "child"), ERROR_SUCCESS);
    // The handle was not closed, so it is still known, but its key is gone. The error therefore
    // differs from the one for an invalid handle.
    EXPECT_EQ(setDword(child, "x", 1), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyA(key, "Child"), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(hiveOnDisk()->find({"Software", "E", "Child"}));
}

TEST_F(RegistryTest, SeesWhatAnotherProgramWrote) {
    HKEY key = create("Software\\S");
    ASSERT_EQ(setDword(key, "x", 1), ERROR_SUCCESS);
    ASSERT_TRUE(inChild([&] {
        // The fork copied the parent's registry state into the child. Dropping it makes the child
        // start from the file, as a separate program would.
        Registry::instance().reset();
        HKEY mine = create("Software\\S");
        EXPECT_EQ(setDword(mine, "x", 2), ERROR_SUCCESS);
        EXPECT_EQ(setDword(mine, "y", 3), ERROR_SUCCESS);
    }));
    // The child's changes did not touch the parent's memory, so the new values can come only from
    // the file. The handle opened before the child ran must show them without being opened again.
    EXPECT_EQ(queryDword(key, "x"), 2u);
    EXPECT_EQ(queryDword(key, "y"), 3u);
}

TEST_F(RegistryTest, UnparsableHiveGivesDefaultsAndIsKeptAside) {
    const std::string broken = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\K]\n\"x\"=dword:1 2\n";
    fs::create_directories(m_root / "hlvry");
    std::ofstream(hivePath(), std::ios::binary) << broken;
    HKEY key = nullptr;
    // This is the first registry call to meet the broken text. The caller gets the answer for an
    // empty hive and not an error about parsing.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\K", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    key = create("Software\\K");
    EXPECT_EQ(queryDword(key, "x"), std::nullopt);
    EXPECT_EQ(setDword(key, "x", 4), ERROR_SUCCESS);
    EXPECT_EQ(queryDword(key, "x"), 4u);
    // Exactly one copy may exist: the calls after the first work on a fresh hive and have no
    // reason to set anything aside again.
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(m_root / "hlvry")) {
        if (entry.path().filename().string().find("corrupt") == std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), broken);
        ++kept;
    }
    EXPECT_EQ(kept, 1);
}

// The value each of two writing programs stores on its i-th write.
std::string valueName(int program, int i) {
    // Program 1 at step 7 gives p1_7. The program number keeps the two sets of names apart, so 2 *
    // 40 separate values must be there at the end.
    char name[32];
    std::snprintf(name, sizeof name, "p%d_%d", program, i);
    return name;
}

TEST_F(RegistryTest, TwoProgramsWritingAtOnceLoseNothing) {
    constexpr int Writes = 40;
    create("Software\\Korvessa Lab\\Hlvry\\Pos");
    // Nothing is written to this pipe. A read from it returns once every copy of the write end is
    // closed, so each child closes its own copy and the parent closes the last one after both
    // forks.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int program = 0; program < 2; ++program) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(gate[1]);
            char c;
            (void)!::read(gate[0], &c, 1); // both start when the gate closes
            Registry::instance().reset();
            int failures = 0;
            for (int i = 0; i < Writes; ++i) {
                // Each write opens its key afresh, as the framework's profile calls do.
                HKEY key = create("Software\\Korvessa Lab\\Hlvry\\Pos");
                const std::string name = valueName(program, i);
                // Adds 1 for each failed write. The sum is at most 40, so it fits into an exit
                // status, and 0 means that all writes succeeded.
                failures += setDword(key, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS;
                RegCloseKey(key);
            }
            ::_exit(failures);
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::optional<Hive> hive = hiveOnDisk();
    ASSERT_TRUE(hive);
    const HiveKey* pos = hive->find({"Software", "Korvessa Lab", "Hlvry", "Pos"});
    ASSERT_TRUE(pos);
    // A program that saved from an old copy of the hive would wipe out values the other had added
    // in between, and the count would fall below 80.
    EXPECT_EQ(pos->values().size(), 2u * Writes);
    for (int program = 0; program < 2; ++program)
        for (int i = 0; i < Writes; ++i) {
            const std::string name = valueName(program, i);
            const HiveValue* value = pos->value(name);
            ASSERT_TRUE(value) << name;
            // The numbers stay below 40, so the first byte holds the whole value.
            EXPECT_EQ(value->data[0], i);
        }
}

TEST_F(RegistryTest, ProgramKilledWhileSavingLeavesOldOrNewValues) {
    // A child saves in a loop and is killed at a random moment. Each round writes a large blob
    // tagged with its number, then the counter; whatever the moment, the hive must parse, the
    // blob must be whole and the counter must never go back.
    constexpr int Tries = 300;
    // Takes about 9 KB as text, which gives the kill some chance of landing in the middle of a
    // save.
    constexpr std::size_t BlobSize = 3000;
    // The fixed seed gives the same delays on every run, though what the child is doing when the
    // signal comes still depends on scheduling.
    std::mt19937 random(20261220);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    // Lives across the attempts, as does the hive itself: each child goes on from the file that
    // the previous one left behind.
    DWORD lastCounter = 0;
    int roundsSeen = 0;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Registry::instance().reset();
            HKEY key = create("Software\\K");
            // Continues from the saved counter, so that the numbers grow over all attempts and a
            // step back can be noticed.
            DWORD n = queryDword(key, "counter").value_or(0);
            (void)!::write(ready[1], "r", 1); // the delay counts from here, however slow fork was
            while (true) {
                ++n;
                // Every byte is the low byte of the round number, and the first four are then
                // overwritten with the whole number. Round 300 is 0x12c, so the rest of the blob
                // is 0x2c. A blob mixed from two rounds would not match its own tag.
                std::vector<BYTE> blob(BlobSize, static_cast<BYTE>(n));
                std::memcpy(blob.data(), &n, sizeof n);
                RegSetValueExA(key, "blob", 0, REG_BINARY, blob.data(), BlobSize);
                setDword(key, "counter", n);
            }
        }
        ::close(ready[1]);
        char c;
        (void)!::read(ready[0], &c, 1); // also returns if the child died first
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child has been waited for it can no longer write, so the file read below does
        // not change any more.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        SCOPED_TRACE("attempt " + std::to_string(attempt));
        std::string text = readHive();
        // An empty text is accepted only until a counter has been seen. After that it would mean
        // that saved values were lost.
        if (text.empty() && lastCounter == 0)
            continue; // killed before its first save
        HiveParseError error;
        std::optional<Hive> hive = Hive::parse(text, &error);
        ASSERT_TRUE(hive) << error.describe();
        const HiveKey* key = hive->find({"Software", "K"});
        ASSERT_TRUE(key);
        const HiveValue* counter = key->value("counter");
        const HiveValue* blob = key->value("blob");
        // The child was killed after it created the key but before its first blob was saved.
        if (!blob)
            continue;
        ASSERT_EQ(blob->data.size(), BlobSize);
        DWORD tag;
        std::memcpy(&tag, blob->data.data(), sizeof tag);
        EXPECT_TRUE(std::all_of(blob->data.begin() + 4, blob->data.end(),
                                [&](BYTE b) { return b == static_cast<BYTE>(tag); }));
        DWORD count = 0;
        if (counter)
            std::memcpy(&count, counter->data.data(), sizeof count);
        // The blob is saved before the counter. A kill between the two saves leaves, for example,
        // blob 8 with counter 7; at any other moment the two agree. With no counter yet, count is
        // 0 and the blob must be the one from round 1.
        EXPECT_TRUE(tag == count || tag == count + 1) << tag << " vs " << count;
        EXPECT_GE(count, lastCounter);
        roundsSeen += count > lastCounter;
        lastCounter = count;
    }
    EXPECT_GT(roundsSeen, 0); // the children did get to save
    // Each new child reads the hive afresh, and one that could not parse it would have moved it
    // aside. No such file may be left after all the attempts.
    for (const auto& entry : fs::directory_iterator(m_root / "hlvry"))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
}

TEST_F(RegistryTest, ReadOnlyDirectoryFailsWritesAndKeepsRunning) {
    // Opened while writing is still possible; this handle is used again at the end, after the
    // modes have changed.
    HKEY key = create("Software\\R");
    ASSERT_EQ(setDword(key, "x", 1), ERROR_SUCCESS);
    // Readable to everyone, writable by nobody; root ignores modes, so it drops its rights.
    fs::permissions(m_root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(m_root / "hlvry", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(hivePath(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(inChild([&] {
        if (::geteuid() == 0) {
            // The group has to be changed first, because after setuid the process no longer has
            // the right to do it.
            ASSERT_EQ(::setgid(65534), 0);
            ASSERT_EQ(::setuid(65534), 0);
        }
        Registry::instance().reset();
        HKEY mine = create("Software\\R"); // exists: opened without writing
        EXPECT_EQ(queryDword(mine, "x"), 1u);
        EXPECT_EQ(setDword(mine, "x", 2), ERROR_ACCESS_DENIED);
        // The refused change must not stay in memory either, or the program would go on with a
        // value that is not in the file.
        EXPECT_EQ(queryDword(mine, "x"), 1u);
        EXPECT_EQ(setDword(mine, "x", 1), ERROR_SUCCESS); // already so: nothing to write
        HKEY fresh = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &fresh, nullptr),
                  ERROR_ACCESS_DENIED);
        // A refused create gives no handle and leaves the pointer null.
        EXPECT_EQ(fresh, nullptr);
        EXPECT_EQ(RegDeleteValueA(mine, "x"), ERROR_ACCESS_DENIED);
        EXPECT_EQ(queryDword(mine, "x"), 1u);
    }));
    // The parent still reads the old value through its first handle, so the refused writes did not
    // reach the file.
    EXPECT_EQ(queryDword(key, "x"), 1u);
}

} // namespace
