// The file reads of a tour. The link (--wrap) sends the process's calls of open and read here
// first; with no recording on they go straight on to the C library's.
#include "file_reads.h"

#include <array>
#include <cstdarg>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bench::FileReads* reads = nullptr;
const bench::Recording* calls = nullptr;
int lastOpened = -1; // the descriptor of the last file noted, until its first read
} // namespace

extern "C" {
int __real_open(const char* path, int flags, ...);
ssize_t __real_read(int fd, void* to, std::size_t count);

int __wrap_open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, unsigned));
        va_end(rest);
    }
    const int fd = __real_open(path, flags, mode);
    if (reads) {
        reads->push_back({calls->calls.size(), path, flags, 0});
        lastOpened = fd;
    }
    return fd;
}

ssize_t __wrap_read(int fd, void* to, std::size_t count)
{
    if (reads && fd >= 0 && fd == lastOpened) {
        reads->back().limit = count;
        lastOpened = -1;
    }
    return __real_read(fd, to, count);
}
}

namespace bench {

void recordReads(FileReads& into, const Recording& recording)
{
    into.clear();
    reads = &into;
    calls = &recording;
    lastOpened = -1;
}

void stopReads()
{
    reads = nullptr;
    calls = nullptr;
}

void readAgain(const FileRead& r)
{
    static std::array<unsigned char, 4096> bytes;
    const int fd = __real_open(r.name.c_str(), r.flags);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const std::size_t limit = std::min(r.limit, bytes.size());
        std::size_t got = 0;
        while (got < limit) {
            const ssize_t n = __real_read(fd, bytes.data() + got, limit - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    close(fd);
}

} // namespace bench
