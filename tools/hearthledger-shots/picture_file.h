// Pictures of the window written as PNG files.
#pragma once

#include "xdriver/picture.h"

#include <string>

namespace hl::shots {

// Writes the picture as an 8-bit RGB PNG file, through a temporary name in the same folder so
// that a file of that name is always whole. Throws std::runtime_error when it cannot.
void writePng(const std::string& path, const xdrive::Picture& picture);

} // namespace hl::shots
