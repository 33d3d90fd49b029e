// hearthledger-icon: writes the viewer's icon into an icon theme folder as PNG files, one per
// size, DIR/NxN/apps/hearthledger.png, from the same pixels as the window's _NET_WM_ICON.
#include "app/icon.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Writes the icon at the size as an 8-bit RGBA PNG; false on any failure.
bool writePng(const std::string& path, int size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // With no error handlers given, libpng reports a failure by jumping back here with a nonzero
    // value, which skips the block and goes on to the cleanup. No libpng call follows the change
    // to written inside the block, so after a jump it is still false.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // One row of 4 bytes per pixel, reused for each y. A size above 48 would write past its
        // end; main checks that at compile time.
        std::array<png_byte, 4 * 48> row{};
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const std::uint32_t argb = hl::icon::pixel(size, x, y);
                // The pixel has alpha in its top byte, while PNG wants red, green, blue, alpha:
                // 0x80FF4020 is stored as FF 40 20 80.
                row[4 * x] = static_cast<png_byte>(argb >> 16);
                row[4 * x + 1] = static_cast<png_byte>(argb >> 8);
                row[4 * x + 2] = static_cast<png_byte>(argb);
                row[4 * x + 3] = static_cast<png_byte>(argb >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose comes first so that the file is closed even after a failed write. It also flushes, so
    // a full disk may show only here.
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: hearthledger-icon DIR\n", stderr);
        return 2;
    }
    // Looks at the last size alone, so the sizes must stay in ascending order for this to cover
    // them all.
    static_assert(hl::icon::sizes.back() <= 48, "the row buffer holds 48 pixels");
    for (int size : hl::icon::sizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
        // Taking an error code keeps create_directories from throwing; a folder that already
        // exists is no error.
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string path = (folder / "hearthledger.png").string();
        // The first failure ends the run, and icons already written for earlier sizes stay in
        // place.
        if (error || !writePng(path, size)) {
            std::fprintf(stderr, "hearthledger-icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
