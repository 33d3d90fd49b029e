// PNG writing with libpng's simplified interface: one call for a whole 8-bit RGB image.
#include "picture_file.h"

#include <cstdio>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace hl::shots {

// Packs the pixels into bytes, writes them under a ".part" name and renames that file to the final
// name only after libpng succeeds; either failure removes the partial file and throws.
void writePng(const std::string& path, const xdrive::Picture& picture)
{
    std::vector<png_byte> rgb;
    rgb.reserve(picture.pixels.size() * 3);
    for (std::uint32_t p : picture.pixels) {
        // Red, green, blue, the order PNG_FORMAT_RGB expects: 0x123456 becomes 0x12, 0x34, 0x56.
        rgb.push_back(static_cast<png_byte>(p >> 16));
        rgb.push_back(static_cast<png_byte>(p >> 8));
        rgb.push_back(static_cast<png_byte>(p));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    const std::string part = path + ".part";
    // The second 0 is the row stride, meaning rows follow each other without padding.
    if (!png_image_write_to_file(&image, part.c_str(), 0, rgb.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        std::remove(part.c_str());
        throw std::runtime_error("cannot write " + path + ": " + why);
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

} // namespace hl::shots
