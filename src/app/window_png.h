// The window's picture as a PNG file, pixel for pixel at the window's size: what a copy puts
// on the clipboard as image/png.
#pragma once

#include <vector>

namespace hl {

// Reads the viewer's window back from the server and encodes it as 8-bit RGB; false when the server
// cannot give the picture (a window not wholly on the screen). png keeps its storage from one
// copy to the next.
[[nodiscard]] bool windowPng(std::vector<unsigned char>& png);

} // namespace hl
