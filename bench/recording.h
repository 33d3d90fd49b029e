// What a tour does that a replay can do again: the pages' calls of the primitives, and the
// data files read among them. tour_record writes it to a file; tour_bench reads it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Call {
    enum Kind : std::uint8_t { Colour, Fill, Line, Text, Present } kind;
    std::uint32_t rgb; // Colour: the 0xRRGGBB value the page asked for
    int a, b, c, d;    // Fill x y w h; Line x1 y1 x2 y2; Text x y, then offset and length;
                       // Present: the box shown enlarged, x y w h (w 0 for none)
    bool operator==(const Call&) const = default;
};

struct Recording {
    std::vector<Call> calls;
    std::string texts; // the bytes of every Text call, back to back
    bool operator==(const Recording&) const = default;
    [[nodiscard]] long count(Call::Kind kind) const;
};

struct FileRead {
    std::size_t before; // drawing calls recorded before the file was opened
    std::string name;
    int flags;         // of the open
    std::size_t limit; // the bytes the first read asked for; 0 when nothing was read
    bool operator==(const FileRead&) const = default;
};

struct Tour {
    int clicks = 0;
    Recording drawing;
    std::vector<FileRead> reads;
    bool operator==(const Tour&) const = default;
};

// Writes the tour to the file, and reads one back; both throw std::runtime_error when the
// file cannot be written or holds no whole tour.
void save(const Tour& tour, const std::string& path);
[[nodiscard]] Tour load(const std::string& path);

} // namespace bench
