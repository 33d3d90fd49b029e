// An 8-bit RGB PNG made with zlib alone: the signature, IHDR, the rows (each behind the filter
// byte that leaves the smallest bytes) deflated into IDAT chunks, IEND; each chunk ends with the
// CRC-32 of its type and data.
#include "app/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace hl {
namespace {

enum Filter : unsigned char { none, sub, up, average, paeth };

// A row as the picture has it sits behind 3 zero bytes, so that the pixel left of the first one
// reads as zeros, as the format wants; a filtered row starts with its filter byte.
constexpr std::size_t left = 3;
constexpr std::size_t rowCapacity = left + 3 * std::size_t{widestPng};
std::array<unsigned char, rowCapacity> rowA{}, rowB{}, filteredA{}, filteredB{};
std::array<unsigned char, 1 << 16> deflated{}; // one IDAT chunk's data

void put32(std::vector<unsigned char>& png, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        png.push_back(static_cast<unsigned char>(v >> shift));
}

void appendChunk(std::vector<unsigned char>& png, std::string_view type, const unsigned char* data,
                 std::size_t size)
{
    put32(png, static_cast<std::uint32_t>(size));
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data, data + size);
    put32(png, static_cast<std::uint32_t>(
                   crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

template <Filter f> unsigned predicted(unsigned a, unsigned b, unsigned c)
{
    switch (f) {
    case sub:
        return a;
    case up:
        return b;
    case average:
        return (a + b) / 2;
    case paeth: {
        const int p = static_cast<int>(a + b) - static_cast<int>(c);
        const int pa = std::abs(p - static_cast<int>(a)), pb = std::abs(p - static_cast<int>(b)),
                  pc = std::abs(p - static_cast<int>(c));
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    default:
        return 0;
    }
}

// Writes the row filtered by f behind its filter byte into out, and returns the sum of its bytes
// read as signed: the smaller, the better deflate does with it.
template <Filter f>
unsigned long filterRow(const unsigned char* above, const unsigned char* row, std::size_t bytes,
                        unsigned char* out)
{
    out[0] = f;
    unsigned long weight = 0;
    for (std::size_t i = left; i < left + bytes; ++i) {
        const auto v = static_cast<unsigned char>(
            row[i] - predicted<f>(row[i - left], above[i], above[i - left]));
        out[i - left + 1] = v;
        weight += v < 128 ? v : 256u - v;
    }
    return weight;
}

// The filters tried after none, in the format's order: a row goes behind the first with the
// least weight.
constexpr std::array others{filterRow<sub>, filterRow<up>, filterRow<average>, filterRow<paeth>};

// Gives deflate's output to IDAT chunks until it has taken all its input (or finished).
bool deflateInto(z_stream& z, int flush, std::vector<unsigned char>& png)
{
    for (;;) {
        const int r = deflate(&z, flush);
        if (r == Z_STREAM_ERROR) return false;
        if (z.avail_out == 0 || (r == Z_STREAM_END && z.avail_out < deflated.size())) {
            appendChunk(png, "IDAT", deflated.data(), deflated.size() - z.avail_out);
            z.next_out = deflated.data();
            z.avail_out = static_cast<uInt>(deflated.size());
        }
        if (r == Z_STREAM_END) return true;
        if (flush == Z_NO_FLUSH && z.avail_in == 0 && z.avail_out != 0) return true;
    }
}

void appendHeader(const RgbRows& rows, std::vector<unsigned char>& png)
{
    constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png.insert(png.end(), signature.begin(), signature.end());
    std::array<unsigned char, 13> header{};
    for (int k = 0; k < 4; ++k) {
        header[k] =
            static_cast<unsigned char>(static_cast<std::uint32_t>(rows.width) >> (24 - 8 * k));
        header[4 + k] =
            static_cast<unsigned char>(static_cast<std::uint32_t>(rows.height) >> (24 - 8 * k));
    }
    header[8] =
        8; // bits a channel; then colour type 2 (RGB), deflate, adaptive filters, no interlace
    header[9] = 2;
    appendChunk(png, "IHDR", header.data(), header.size());
}

} // namespace

bool writePng(const RgbRows& rows, std::vector<unsigned char>& png)
{
    png.clear();
    if (rows.width < 1 || rows.width > widestPng || rows.height < 1 || !rows.fill) return false;
    z_stream z{};
    // Z_FILTERED suits filtered rows, as PNG writers have found.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK)
        return false;
    z.next_out = deflated.data();
    z.avail_out = static_cast<uInt>(deflated.size());
    appendHeader(rows, png);
    const std::size_t bytes = 3 * static_cast<std::size_t>(rows.width);
    unsigned char* above = rowA.data();
    unsigned char* row = rowB.data();
    std::fill_n(above, left + bytes, 0); // the row above the first one is zeros
    bool ok = true;
    for (int y = 0; y < rows.height && ok; ++y) {
        rows.fill(rows.picture, y, row + left);
        unsigned char* best = filteredA.data();
        unsigned char* candidate = filteredB.data();
        unsigned long least = filterRow<none>(above, row, bytes, best);
        for (const auto filter : others) {
            const unsigned long weight = filter(above, row, bytes, candidate);
            if (weight < least) {
                least = weight;
                std::swap(best, candidate);
            }
        }
        z.next_in = best;
        z.avail_in = static_cast<uInt>(bytes + 1);
        ok = deflateInto(z, Z_NO_FLUSH, png);
        std::swap(above, row);
    }
    ok = ok && deflateInto(z, Z_FINISH, png);
    deflateEnd(&z);
    if (!ok) {
        png.clear();
        return false;
    }
    appendChunk(png, "IEND", nullptr, 0);
    return true;
}

} // namespace hl
