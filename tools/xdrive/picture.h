// Pictures read back from the server: the viewer's window or any other drawable.
#pragma once

#include <X11/Xlib.h>
#include <cstdint>
#include <vector>

namespace xdrive {

class Server;

// The viewer's window, inside its border.
constexpr int window_width = 640;
constexpr int window_height = 480;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // row by row, each 0xRRGGBB

    [[nodiscard]] std::uint32_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    bool operator==(const Picture&) const = default;
};

// Reads the rectangle of the drawable; throws if it cannot (the window has gone, say).
Picture grab(Server& server, Drawable drawable, int x, int y, int width, int height);
// The whole window.
Picture grab(Server& server, Window window);

} // namespace xdrive
