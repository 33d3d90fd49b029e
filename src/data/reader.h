// The data-file reader: the one file being read, getInt, and getSeries filling seriesValues.
// Files are sequences of big-endian signed 32-bit integers with no header. Opening a file
// fetches the bytes a reader may take into a fixed buffer at once; values are decoded from it.
#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace hl {

constexpr int seriesLength = 35; // values of an annual series file, 1966 to 2000
constexpr int seriesFirstYear = 1966;
constexpr std::size_t dataCapacity = 366 * 8; // the longest read: a leap year's records

// The fetched bytes of the data file being read.
struct DataFile {
    std::array<unsigned char, dataCapacity> bytes{};
    std::size_t size = 0; // bytes fetched: the whole file, or up to the limit or a read error
    std::size_t next = 0; // the next byte getInt takes
    bool ended = false;   // a value ran past the bytes fetched
    int error = 0;        // the errno of a read that failed, 0 if none did
};

extern DataFile* fileBeingRead; // the data file being read, open only inside a reader
extern std::array<std::int32_t, seriesLength>
    seriesValues;       // entry i is the value of the year 1966 + i
extern int seriesCount; // whole values the last getSeries read into seriesValues

// errno after openData refused a path that opened but is no regular file (a FIFO, a
// device, a socket, a folder): such a file is never read, so that nothing blocks on it.
constexpr int notRegularFile = EINVAL;

// Opens name in the working directory as fileBeingRead and fetches its first limit bytes (at most
// dataCapacity); false, with errno set, when it cannot be opened or is no regular file.
// A link to a regular file is read as that file. A read error ends the bytes where it
// struck, as the end of the file would.
[[nodiscard]] bool openData(const char* name, std::size_t limit = dataCapacity);
void closeData();

// The next four bytes of fileBeingRead, most significant first. At the end of the bytes fetched
// (after the end of the file or a read error) the result is -1 and readFailed() turns true: test
// that, never the value. Inline, as a reader's loop takes one value after another.
[[nodiscard]] inline std::int32_t getInt()
{
    if (fileBeingRead->size - fileBeingRead->next < 4) {
        fileBeingRead->next = fileBeingRead->size;
        fileBeingRead->ended = true;
        return -1;
    }
    const unsigned char* b = fileBeingRead->bytes.data() + fileBeingRead->next;
    fileBeingRead->next += 4;
    return static_cast<std::int32_t>(std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                                     std::uint32_t{b[2]} << 8 | b[3]);
}
[[nodiscard]] inline bool readFailed() { return fileBeingRead->ended; }

// Loads up to 35 whole values of the series file name into seriesValues from entry 0 upward;
// returns how many (also kept in seriesCount). A missing or unreadable file yields none.
int getSeries(const char* name);

} // namespace hl
