// Pictures read back from the server: the viewer's window or any other drawable, as 0xRRGGBB.
#pragma once

#include <X11/Xlib.h>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xdrive {

class Server;

// The viewer's window at 1x, inside its border; 640N x 480N at scale N.
constexpr int windowWidth = 640;
constexpr int windowHeight = 480;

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

// Reads the rectangle of the drawable; throws if it cannot (the window has gone, say). A drawable
// of the screen's depth is read through the default colormap: each pixel becomes the colour the
// server shows for it, 16-bit channels cut to their top 8 bits (on a 24-bit TrueColor screen, the
// pixel value itself). A drawable of another depth has no colormap: its pixel values are given
// as they are, so a depth-24 pixmap holds the 0xRRGGBB drawn on it on every server.
Picture grab(Server& server, Drawable drawable, int x, int y, int width, int height);
// The whole window, whatever its size.
Picture grab(Server& server, Window window);

// The picture at 1x when every n by n block of the shot is one colour (each block then shows
// that pixel); nothing when a block is not, and then the first such block is named in why.
std::optional<Picture> reduced(const Picture& shot, int n, std::string& why);

// How closely the server's screen shows a colour: the bits of each 8-bit channel it keeps, from
// the visual (a channel's mask, or the colormap's significant bits), 8 at most.
struct Precision {
    std::array<int, 3> bits{8, 8, 8}; // red, green, blue

    // Two colours look the same when every channel agrees in the bits kept.
    [[nodiscard]] bool same(std::uint32_t a, std::uint32_t b) const;
};
Precision precision(Server& server);

} // namespace xdrive
