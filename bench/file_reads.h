// The data files a tour reads, noted while the tour is recorded, and read again the way the
// viewer's reader reads them, without the viewer's code.
#pragma once

#include "recording.h"

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct FileRead {
    std::size_t before; // drawing calls recorded before the file was opened
    std::string name;
    int flags;         // of the open
    std::size_t limit; // the bytes the first read asked for; 0 when nothing was read
    bool operator==(const FileRead&) const = default;
};
using FileReads = std::vector<FileRead>;

// While on, every open of the process is noted in into, with the first read of the file it
// opened and the number of calls the recording holds at that moment.
void recordReads(FileReads& into, const Recording& recording);
void stopReads();

// Opens the file with the same flags, reads it up to the limit if fstat finds a regular file,
// and closes it: the system calls of the reader, in the same order.
void readAgain(const FileRead& read);

} // namespace bench
