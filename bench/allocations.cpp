// Replaces malloc, calloc, realloc and operator new in the benchmark with ones that count and
// hand the request on to the C library's own allocator; free stays the library's.
#include "allocations.h"

#include <cstddef>
#include <new>

namespace {
long count = 0;
} // namespace

extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t n);

void* malloc(std::size_t n) noexcept
{
    ++count;
    return __libc_malloc(n);
}

void* calloc(std::size_t n, std::size_t size) noexcept
{
    ++count;
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t n) noexcept
{
    ++count;
    return __libc_realloc(p, n);
}
}

// Counted here once, not again in malloc.
void* operator new(std::size_t n)
{
    ++count;
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

namespace bench {

long allocations() { return count; }

} // namespace bench
