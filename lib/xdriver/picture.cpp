// XGetImage into plain 0xRRGGBB pixels, through the server's colormap.
#include "xdriver/picture.h"

#include "xdriver/server.h"

#include <X11/Xutil.h>
#include <algorithm>
#include <bit>
#include <string>

namespace xdrive {
namespace {

// The 16-bit channel value a colormap gives, as 8 bits.
std::uint32_t topByte(unsigned short value) { return value >> 8; }

// The colours of the default colormap by pixel value. A visual with masks has one table per
// channel, indexed by the channel's bits; any other visual one table of all its cells.
class ColourTable {
  public:
    explicit ColourTable(Server& server);
    [[nodiscard]] std::uint32_t rgb(unsigned long pixel) const;

  private:
    // Cuts one channel out of a pixel: with mask 0x00FF00 and shift 8, pixel 0x123456 gives 0x34,
    // and its value stands at table_[first + 0x34].
    struct Channel {
        unsigned long mask = 0;
        int shift = 0;
        std::size_t first = 0; // where its entries start in the table
    };
    void query(Server& server, std::vector<XColor>& cells);

    bool masks_ = false;
    std::array<Channel, 3> channels_{};
    std::vector<std::uint32_t> table_; // per channel: 8-bit values; else 0xRRGGBB per cell
};

// Lists the pixel values whose colours are wanted; query() then fills table_ in the same order, so
// a cell's place in the list is its index in the table. Reordering the list would break rgb().
ColourTable::ColourTable(Server& server)
{
    const Visual* v = DefaultVisual(server.display(), server.screen());
    masks_ = v->c_class == TrueColor || v->c_class == DirectColor;
    std::vector<XColor> cells;
    if (masks_) {
        std::size_t first = 0;
        for (int c = 0; c < 3; ++c) {
            unsigned long mask = c == 0 ? v->red_mask : c == 1 ? v->green_mask : v->blue_mask;
            Channel& ch = channels_[static_cast<std::size_t>(c)];
            // For masks of 5, 6 and 5 bits, red 0xF800 gets shift 11 and first 0, green 0x07E0
            // shift 5 and first 32, blue 0x001F shift 0 and first 96, 128 entries in all.
            ch = {mask, std::countr_zero(mask), first};
            // Each cell sets the bits of one channel and leaves the others 0, so three 8-bit
            // channels take 768 cells instead of one for each of 16 million pixels.
            for (unsigned long i = 0; i <= mask >> ch.shift; ++i)
                cells.push_back(XColor{i << ch.shift, 0, 0, 0, 0, 0});
            first = cells.size();
        }
    } else {
        for (int i = 0; i < v->map_entries; ++i)
            cells.push_back(XColor{static_cast<unsigned long>(i), 0, 0, 0, 0, 0});
    }
    query(server, cells);
}

void ColourTable::query(Server& server, std::vector<XColor>& cells)
{
    XQueryColors(server.display(), DefaultColormap(server.display(), server.screen()), cells.data(),
                 static_cast<int>(cells.size()));
    // Checked before the cells are used, as a failed query leaves their colours unfilled.
    if (int error = server.syncErrors())
        fail("cannot read the default colormap (X error " + std::to_string(error) + ")");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const XColor& c = cells[i];
        if (!masks_) {
            table_.push_back(topByte(c.red) << 16 | topByte(c.green) << 8 | topByte(c.blue));
            continue;
        }
        // The channel follows from the entry's place: with 8-bit channels, 0 to 255 are red, 256
        // to 511 green and the rest blue. Only that channel of the answer is kept.
        std::size_t channel = i < channels_[1].first ? 0 : i < channels_[2].first ? 1 : 2;
        unsigned short value = channel == 0 ? c.red : channel == 1 ? c.green : c.blue;
        table_.push_back(topByte(value));
    }
}

std::uint32_t ColourTable::rgb(unsigned long pixel) const
{
    if (!masks_) {
        // Only this branch needs a bounds check: with masks, the masked and shifted index cannot
        // exceed mask >> shift, the last entry the constructor made for the channel.
        if (pixel >= table_.size())
            fail("pixel " + std::to_string(pixel) + " lies beyond the colormap");
        return table_[pixel];
    }
    std::uint32_t out = 0;
    // The channels stand in the order red, green, blue, so each step pushes the earlier ones up a
    // byte: 0x12, 0x34, 0x56 become 0x123456.
    for (const Channel& ch : channels_)
        out = out << 8 | table_[ch.first + ((pixel & ch.mask) >> ch.shift)];
    return out;
}

} // namespace

Picture grab(Server& server, Drawable drawable, int x, int y, int width, int height)
{
    XImage* image = XGetImage(server.display(), drawable, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    int error = server.syncErrors();
    if (!image || error) {
        if (image) XDestroyImage(image);
        fail("cannot read the picture of drawable " + std::to_string(drawable) + " (X error " +
             std::to_string(error) + "); has the viewer gone?");
    }
    Picture picture{width, height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The table's constructor, rgb() and push_back can all throw, and the XImage has no owner to
    // free it, so it is destroyed here before the exception goes on.
    try {
        if (image->depth == DefaultDepth(server.display(), server.screen())) {
            ColourTable colours(server);
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column)
                    picture.pixels.push_back(colours.rgb(XGetPixel(image, column, row)));
        } else {
            // Keeps the low 24 bits: at depth 32, 0xFF112233 becomes 0x112233.
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column)
                    picture.pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
        }
    } catch (...) {
        XDestroyImage(image);
        throw;
    }
    XDestroyImage(image);
    return picture;
}

Picture grab(Server& server, Window window)
{
    Window root;
    int x, y;
    unsigned width = 0, height = 0, border, depth;
    if (!XGetGeometry(server.display(), window, &root, &x, &y, &width, &height, &border, &depth) ||
        server.syncErrors())
        fail("cannot read the size of window " + std::to_string(window) + "; has the viewer gone?");
    // The x and y from XGetGeometry are the window's place in its parent; the picture starts at
    // the window's own origin, inside the border.
    return grab(server, window, 0, 0, static_cast<int>(width), static_cast<int>(height));
}

std::optional<Picture> reduced(const Picture& shot, int n, std::string& why)
{
    // The test of n comes first, so that a zero n never reaches the remainders. At n = 2, 1280x960
    // passes and gives 640x480, while a width of 1281 is refused.
    if (n < 1 || shot.width % n || shot.height % n) {
        why = std::to_string(shot.width) + "x" + std::to_string(shot.height) +
              " is no whole number of " + std::to_string(n) + "x" + std::to_string(n) + " blocks";
        return std::nullopt;
    }
    Picture out{shot.width / n, shot.height / n, {}};
    out.pixels.reserve(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The block's top left pixel is the colour the rest must match: at n = 2, the block of
            // (3, 1) covers (6, 2) to (7, 3). Blocks and their pixels are scanned row by row,
            // which makes the one named in why the first.
            const std::uint32_t colour = shot.at(x * n, y * n);
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx)
                    if (shot.at(x * n + dx, y * n + dy) != colour) {
                        why = "the block of (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") is not one colour at (" + std::to_string(x * n + dx) + ", " +
                              std::to_string(y * n + dy) + ")";
                        return std::nullopt;
                    }
            out.pixels.push_back(colour);
        }
    return out;
}

bool Precision::same(std::uint32_t a, std::uint32_t b) const
{
    for (std::size_t c = 0; c < 3; ++c) {
        const int at = 16 - 8 * static_cast<int>(c); // red in the high byte
        // With 5 bits kept this is 0xF8: 0x12 and 0x17 both reduce to 0x10 and look the same,
        // while 0x18 differs.
        const std::uint32_t kept = (0xFFu << (8 - bits[c])) & 0xFFu;
        if ((a >> at & kept) != (b >> at & kept)) return false;
    }
    return true;
}

Precision precision(Server& server)
{
    const Visual* v = DefaultVisual(server.display(), server.screen());
    // Pictures hold 8 bits a channel, so a 10-bit mask counts as 8; the lower bound keeps at least
    // the top bit in the comparison.
    auto kept = [](int bits) { return std::clamp(bits, 1, 8); };
    if (v->c_class == TrueColor || v->c_class == DirectColor)
        return {{kept(std::popcount(v->red_mask)), kept(std::popcount(v->green_mask)),
                 kept(std::popcount(v->blue_mask))}};
    return {{kept(v->bits_per_rgb), kept(v->bits_per_rgb), kept(v->bits_per_rgb)}};
}

} // namespace xdrive
