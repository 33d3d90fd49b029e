// PNG files read back with libpng into pictures of 0xRRGGBB pixels.
#pragma once

#include "xdriver/picture.h"

#include <string>

namespace pictest {

struct PngFile {
    std::string error;   // empty when the file was read
    int bitDepth = 0;    // as the file's header states it
    int colourType = -1; // 2 is RGB without alpha
    xdrive::Picture picture;
};

[[nodiscard]] PngFile readPng(const std::string& path);

} // namespace pictest
