// The data-file reader: one open and a few reads fill the buffer, getInt decodes from it.
#include "data/reader.h"

#include "data/file_read.h"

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
    file.size = readUpTo(fd, file.bytes.data(), std::min(limit, file.bytes.size()), file.error);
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
