// Selection and drop data on Wayland travel through a pipe from the source's client to the
// reader's: readPipe takes in what comes until the writer closes its end, at most `maxBytes`
// and before `deadline`; writePipe hands our own text to a reader within a deadline. Neither
// ever blocks past its deadline, and a writer that never closes, never writes or writes without
// end (an endless source) ends in nothing read, the bytes so far freed.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace display::wayland {

// The most a paste or a drop takes in, as on X11: larger transfers are given up.
inline constexpr std::size_t MaxTransferBytes = 16 * 1024 * 1024;

using TransferDeadline = std::chrono::steady_clock::time_point;

// Everything written to `fd` (the read end of a pipe) until the writer closed it; nothing when
// more than `maxBytes` came, the deadline passed first or reading failed. Closes `fd`.
std::optional<std::string> readPipe(int fd, std::size_t maxBytes, TransferDeadline deadline);

// Writes `bytes` to `fd` (the write end of a reader's pipe), giving up at the deadline or when
// the reader has closed its end (no SIGPIPE is raised for it). Closes `fd`.
bool writePipe(int fd, std::string_view bytes, TransferDeadline deadline);

// How long a paste waits for another client's text.
inline constexpr auto PasteDeadline = std::chrono::seconds(2);

// Another client's text, offered in `types` (a selection's or the primary selection's offer):
// the text type to read is chosen, `receive(type, fd)` asks the offer for it into the write
// end of a new pipe and sends the request, and the text comes back as UTF-8, read within the cap
// and a paste's deadline. Nothing when no text type is offered, the pipe cannot be made or
// nothing came.
std::optional<std::string> receiveOfferedText(std::span<const std::string> types,
                                              const std::function<void(const char*, int)>& receive);

} // namespace display::wayland
