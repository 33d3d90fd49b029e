// Waiting for the viewer's window to stop changing.
#include "xdriver/settle.h"

#include <string>
#include <thread>

namespace xdrive {

Picture settle(Server& server, Window window, milliseconds timeout)
{
    Deadline deadline(timeout);
    std::this_thread::sleep_for(settleInterval);
    Picture last = grab(server, window);
    for (;;) {
        std::this_thread::sleep_for(settleInterval);
        Picture next = grab(server, window);
        // Compared before the deadline is checked, so a match on the last grab still counts.
        if (next == last) return next;
        if (deadline.passed())
            fail("the window was still changing after " + std::to_string(timeout.count()) + " ms");
        // Each grab is compared with the one just before it: pictures A, B, B return at the third,
        // after at least 1350 ms.
        last = std::move(next);
    }
}

} // namespace xdrive
