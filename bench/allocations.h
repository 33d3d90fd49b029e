// The heap allocations the whole process has made so far: every call of malloc, calloc,
// realloc and operator new, whoever made it (the viewer's code, Xlib, the C library).
#pragma once

namespace bench {

[[nodiscard]] long allocations();

} // namespace bench
