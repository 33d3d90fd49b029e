// The folders the tool reads and writes: data files read through the viewer's own reader,
// and a set of files put into a folder all together or not at all.
#pragma once

#include "table/paths.h"
#include "table/problems.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hl::tool {

struct Held {
    // notRegular: a FIFO, a device, a socket or a folder, which is never read
    enum State { missing, unreadable, notRegular, read } state = missing;
    std::string why;                  // the system's reason when unreadable
    std::vector<std::int32_t> values; // the first whole values, at most the limit asked for
    long long bytes = 0;              // the size of the file
};

// Up to limit whole values of the data file at path, read with getInt as the viewer reads.
[[nodiscard]] Held readData(const std::string& path, int limit);

// How a set is written into its folder.
struct SetWrite {
    // The set is the folder's whole set (an import's): every data file of the catalogue, and
    // the source record, that it does not hold is removed with it, in the same journal, so
    // that no file of an earlier set stays beside it. No other name is ever removed.
    bool whole = false;
    // The files, the journal and the folder synced to the disk at each step. Off for a folder
    // that holds a copy (the viewer's cache of a workbook): the journal and the set lock
    // still keep a killed run from leaving a mix, and a crash of the machine costs one more
    // import.
    bool synced = true;
};

// Writes the files into dir as a set, for the command named: each to its temporary, synced;
// then the journal of the renames (and of the removals of a whole set), synced, and the
// folder synced; then the renames and removals, the folder synced, and the journal removed.
// A data file that already holds exactly its new bytes is left as it is, and is not in the
// journal; when no file is to be renamed or removed, nothing is written at all.
// A run killed at any instant leaves the old set or the new one once the next command has
// held the folder (see folder/recovery.h); a reader of the folder sees each file whole, old
// or new. dir is made with its missing parents. On a failure before the renames nothing of
// dir has changed but for the folders made and left empty; the reason is added to problems.
// removed, when given, is set to the names a whole set took away.
[[nodiscard]] bool writeFolder(const std::string& dir, std::string_view command,
                               const std::vector<OutFile>& files, Problems& problems,
                               SetWrite how = {}, std::vector<std::string>* removed = nullptr);

// Writes bytes as the file at path, whole or not at all: into a temporary beside it, synced,
// renamed over path, and the folder synced. False, with the reason in problems naming path,
// when a step fails; then no temporary is left and a file that was at path is as it was.
[[nodiscard]] bool writeWhole(const std::string& path, std::string_view bytes, Problems& problems);

} // namespace hl::tool
