// The capped, bounded read of another client's selection or drop: what a source writes arrives
// whole when it closes its end within the cap and the deadline, and nothing arrives from a source
// that stays silent, writes without end or sends more than the cap. On every path the descriptor
// is closed, and what came so far is freed (the sanitized build counts the heap).
#include "platform/display/wayland/PipeTransfer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the heap in use (its allocator interface).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#define HLVRY_HEAP_COUNTED 1
#endif

namespace {

using display::wayland::MaxTransferBytes;
using display::wayland::readPipe;

enum class Then {
    Closes,  // closes its end once written
    Holds,   // keeps its end open without writing more
    Endless, // goes on writing until the reader has gone
};

struct Case {
    const char* what;
    std::string written;
    Then then;
    std::optional<std::string> read;
};

std::size_t heapInUse() {
#ifdef HLVRY_HEAP_COUNTED
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

TEST(PipeTransfer, ReadsWhatClosesWithinTheCapAndNothingElse) {
    signal(SIGPIPE, SIG_IGN); // an endless source learns so that the reader has gone
    const std::string atTheCap(MaxTransferBytes, 'a');
    const Case cases[] = {
        {"text, then closed",
         "Gr\xC3\xBC\xC3\x9F"
         "e",
         Then::Closes,
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {"closed before writing", "", Then::Closes, ""},
        {"exactly the cap", atTheCap, Then::Closes, atTheCap},
        {"one byte over the cap", atTheCap + "b", Then::Closes, std::nullopt},
        {"silent", "", Then::Holds, std::nullopt},
        {"some text, then silent", "half a li", Then::Holds, std::nullopt},
        {"endless", "", Then::Endless, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::promise<void> readerDone;
        std::thread source([&c, writeEnd = fds[1], done = readerDone.get_future()] {
            std::string_view rest = c.written;
            while (!rest.empty()) {
                const ssize_t n = write(writeEnd, rest.data(), rest.size());
                if (n <= 0)
                    break;
                rest.remove_prefix(static_cast<std::size_t>(n));
            }
            static const char more[4096] = {};
            if (c.then == Then::Endless)
                while (write(writeEnd, more, sizeof more) > 0) {
                }
            // A held end is closed once the reader has given up, or late enough that a reader
            // past its deadline would take what came as the whole.
            if (c.then == Then::Holds)
                done.wait_for(std::chrono::seconds(5));
            close(writeEnd);
        });
        const std::size_t before = heapInUse();
        {
            const std::optional<std::string> read =
                readPipe(fds[0], MaxTransferBytes,
                         std::chrono::steady_clock::now() + std::chrono::milliseconds(300));
            EXPECT_EQ(read.has_value(), c.read.has_value());
            if (read && c.read) {
                EXPECT_TRUE(*read == *c.read) << read->size() << " bytes read";
            }
        }
        EXPECT_LE(heapInUse(), before + 64 * 1024) << "what came was kept";
        errno = 0;
        EXPECT_EQ(fcntl(fds[0], F_GETFD), -1) << "the read end left open";
        EXPECT_EQ(errno, EBADF);
        readerDone.set_value();
        source.join();
    }
}

} // namespace
