// The probes, on Linux with the GNU C library or AddressSanitizer.
#include "probes.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define HL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HL_ASAN 1
#endif
#endif

#ifdef HL_ASAN
// The sanitizer's own count (declared in its allocator_interface.h, which not every compiler
// ships).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace routing {

int openDescriptors()
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int count = 0;
    while (const dirent* e = readdir(dir))
        if (e->d_name[0] != '.') ++count;
    closedir(dir);
    return count - 1;
}

std::size_t heapInUse()
{
#ifdef HL_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

bool heapCountIsExact()
{
#ifdef HL_ASAN
    return true;
#else
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables && std::strstr(tunables, "glibc.malloc.tcache_count=0");
#endif
}

} // namespace routing
