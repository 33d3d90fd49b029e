// The header fields come from the file's IHDR chunk itself; the pixels through libpng.
#include "png_read.h"

#include "xdriver/process.h"

#include <png.h>
#include <vector>

namespace pictest {
namespace {

// The signature (8 bytes), the IHDR chunk's length and type (8), width and height (8), then
// the bit depth and the colour type.
constexpr std::size_t depthOffset = 24;
constexpr std::size_t typeOffset = 25;

} // namespace

PngFile readPng(const std::string& path)
{
    PngFile file;
    const std::string bytes = xdrive::readFile(path);
    if (bytes.size() <= typeOffset || bytes.compare(12, 4, "IHDR") != 0) {
        file.error = path + " has no PNG header";
        return file;
    }
    file.bitDepth = static_cast<unsigned char>(bytes[depthOffset]);
    file.colourType = static_cast<unsigned char>(bytes[typeOffset]);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        file.error = path + ": " + image.message;
        return file;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        file.error = path + ": " + image.message;
        png_image_free(&image);
        return file;
    }
    file.picture.width = static_cast<int>(image.width);
    file.picture.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        file.picture.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                                      rgb[i + 2]);
    return file;
}

} // namespace pictest
