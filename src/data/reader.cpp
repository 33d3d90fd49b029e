// The data-file reader: one open and a few reads fill the buffer, getInt decodes from it.
#include "data/reader.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hl {

DataFile* fileBeingRead = nullptr;
std::array<std::int32_t, seriesLength> seriesValues{};
int seriesCount = 0;

namespace {

DataFile file; // fileBeingRead points here while a file is open

// Reads until limit bytes are in, the file ends or a read fails; a failure keeps the bytes
// that came before it and notes its errno.
std::size_t fetch(int fd, unsigned char* to, std::size_t limit, int& error)
{
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, to + got, limit - got);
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

} // namespace

bool openData(const char* name, std::size_t limit)
{
    // Non-blocking, so that opening a FIFO with no writer returns at once; fstat then
    // turns away everything but a regular file before a byte is read.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = notRegularFile;
        return false;
    }
    file.error = 0;
    file.size = fetch(fd, file.bytes.data(), std::min(limit, file.bytes.size()), file.error);
    ::close(fd);
    file.next = 0;
    file.ended = false;
    fileBeingRead = &file;
    return true;
}

void closeData() { fileBeingRead = nullptr; }

int getSeries(const char* name)
{
    seriesCount = 0;
    if (!openData(name, seriesLength * 4)) return 0;
    while (seriesCount < seriesLength) {
        std::int32_t v = getInt();
        if (readFailed()) break;
        seriesValues[seriesCount++] = v;
    }
    closeData();
    return seriesCount;
}

} // namespace hl
