// Reading a file through its descriptor: a read that a signal interrupts is taken up again,
// and no read goes past the bound the caller gives.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace hl {

// Reads from fd until limit bytes are in, the file ends or a read fails; the bytes read.
// A failure keeps the bytes that came before it and sets error to its errno (error is left
// alone otherwise). A caller that asks for one byte more than it takes knows a longer file.
[[nodiscard]] std::size_t readUpTo(int fd, void* to, std::size_t limit, int& error);

// The size bytes of fd at offset at, read whole; false when the file ends first or a read
// fails. The descriptor's own offset does not move.
[[nodiscard]] bool readAt(int fd, void* to, std::size_t size, off_t at);

} // namespace hl
