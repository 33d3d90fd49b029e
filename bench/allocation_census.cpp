// A library preloaded into the real viewer that counts its heap allocations from the moment
// its window is mapped (its call of XMapWindow returns) to its exit, each by whose code made it:
// the first frame of the call's stack, from the innermost out, that lies in the viewer's own
// program or in an X library (libX11, libxcb, libXrender, ...); frames of the C and C++ run-time
// libraries are passed over, as they allocate for their caller. At exit it writes the counts,
// and where in the program each allocation of its own code was made, to the file named by
// HL_ALLOCATION_REPORT.
#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

extern "C" {
void* __libc_malloc(std::size_t n);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t n);
void* __libc_memalign(std::size_t alignment, std::size_t n);
}

namespace {

enum Owner { passedOver, viewer, xLibrary, ownerCount };

struct Span {
    std::uintptr_t start = 0, end = 0;
    Owner owner = passedOver;
};

std::array<Span, 64> spans{};
std::size_t spanCount = 0;
std::uintptr_t programBase = 0;

bool counting = false;
thread_local bool inside = false;
std::array<long, ownerCount> counts{};
long unknown = 0; // no frame in the program or an X library
std::array<std::uintptr_t, 32> viewerSites{};
std::size_t viewerSiteCount = 0;

Owner ownerOf(const char* name, bool first)
{
    if (first || !name || !*name) return viewer; // the first object is the program itself
    const char* base = std::strrchr(name, '/');
    base = base ? base + 1 : name;
    if (std::strncmp(base, "libX", 4) == 0 || std::strncmp(base, "libxcb", 6) == 0) return xLibrary;
    return passedOver;
}

int noteObject(dl_phdr_info* info, std::size_t, void* data)
{
    bool& first = *static_cast<bool*>(data);
    const Owner owner = ownerOf(info->dlpi_name, first);
    if (first) programBase = info->dlpi_addr;
    first = false;
    for (int i = 0; i < info->dlpi_phnum && spanCount < spans.size(); ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        spans[spanCount++] = {start, start + segment.p_memsz, owner};
    }
    return 0;
}

Owner ownerOfFrame(std::uintptr_t address)
{
    for (std::size_t i = 0; i < spanCount; ++i)
        if (address >= spans[i].start && address < spans[i].end) return spans[i].owner;
    return passedOver;
}

// The distinct places in the program that allocated, the first few.
void noteSite(std::uintptr_t offset)
{
    for (std::size_t i = 0; i < viewerSiteCount; ++i)
        if (viewerSites[i] == offset) return;
    if (viewerSiteCount < viewerSites.size()) viewerSites[viewerSiteCount++] = offset;
}

void count()
{
    if (!counting || inside) return;
    inside = true;
    std::array<void*, 48> frames{};
    const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
    bool found = false;
    for (int i = 1; i < depth && !found; ++i) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[static_cast<std::size_t>(i)]);
        const Owner owner = ownerOfFrame(address);
        if (owner == passedOver) continue;
        found = true;
        ++counts[owner];
        if (owner == viewer) noteSite(address - programBase);
    }
    if (!found) ++unknown;
    inside = false;
}

void startCounting()
{
    inside = true;
    bool first = true;
    dl_iterate_phdr(noteObject, &first);
    std::array<void*, 4> frames{};
    (void)backtrace(frames.data(), 4); // its first call loads the unwinder, which allocates
    inside = false;
    counting = true;
}

__attribute__((destructor)) void report()
{
    counting = false;
    const char* path = std::getenv("HL_ALLOCATION_REPORT");
    if (!path) return;
    std::FILE* out = std::fopen(path, "w");
    if (!out) return;
    std::fprintf(out, "viewer %ld\nx %ld\nunknown %ld\n", counts[viewer], counts[xLibrary],
                 unknown);
    for (std::size_t i = 0; i < viewerSiteCount; ++i)
        std::fprintf(out, "site 0x%lx\n", static_cast<unsigned long>(viewerSites[i]));
    std::fclose(out);
}

} // namespace

extern "C" {

int XMapWindow(Display* display, Window window)
{
    using Map = int (*)(Display*, Window);
    static const Map real = reinterpret_cast<Map>(dlsym(RTLD_NEXT, "XMapWindow"));
    const int result = real(display, window);
    startCounting();
    return result;
}

void* malloc(std::size_t n)
{
    count();
    return __libc_malloc(n);
}

void* calloc(std::size_t n, std::size_t size)
{
    count();
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t n)
{
    count();
    return __libc_realloc(p, n);
}

void* aligned_alloc(std::size_t alignment, std::size_t n)
{
    count();
    return __libc_memalign(alignment, n);
}

int posix_memalign(void** p, std::size_t alignment, std::size_t n)
{
    count();
    *p = __libc_memalign(alignment, n);
    return *p ? 0 : 12; // ENOMEM
}
}
