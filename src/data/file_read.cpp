// Bounded reads of a descriptor, retried on EINTR.
#include "data/file_read.h"

#include <cerrno>
#include <unistd.h>

namespace hl {

// Both functions loop because read and pread may return fewer bytes than asked for; each goes on
// after the bytes already in, and only readUpTo takes an early end of file as a result.
std::size_t readUpTo(int fd, void* to, std::size_t limit, int& error)
{
    auto* bytes = static_cast<unsigned char*>(to);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, bytes + got, limit - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        break;
    }
    return got;
}

bool readAt(int fd, void* to, std::size_t size, off_t at)
{
    auto* bytes = static_cast<unsigned char*>(to);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, bytes + got, size - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before size bytes, which fails here too; it sets no errno,
        // unlike a failed pread.
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace hl
