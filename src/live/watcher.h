// The change notices of a workbook shown live and of the data folder on screen, read from
// inotify without blocking in the loop's pass: a burst of notices is one change.
#pragma once

#include <string>

namespace hl::live {

struct Changes {
    bool source = false;     // the workbook was saved: import it again
    bool folder = false;     // an import into the data folder has completed, or its source
                             // record was put in place or removed: read the record again
    bool set = false;        // of those, a set of files put in place: draw it again
    bool notRegular = false; // something other than a regular file (a device, a FIFO, a
                             // folder, or a link to one) came under the workbook's name
};

struct Watcher {
    int fd = -1; // the inotify descriptor, non-blocking; the loop may poll it for input
    int bookFolderWatch = -1, bookWatch = -1, dataFolderWatch = -1;
    // The data folder's parent, for the data folder made again after it was removed.
    int dataParentWatch = -1;
    std::string dataFolder, dataFolderName;
    std::string book, bookFolder, bookName; // the workbook's path, its folder and base name
    bool unsettled = false; // the workbook was written to, and no close or rename came yet
    // Whether the workbook's own watch is on a regular file now at its path. Nothing else is
    // watched under its name: a link to /dev/null would make every write to it a save.
    bool bookRegular = false;
};

// Opens the inotify descriptor; false with errno set when it cannot be.
[[nodiscard]] bool openWatcher(Watcher& watcher);

// Watches the workbook at the path: its folder, as spreadsheets save by writing a temporary
// and renaming it over the workbook, and the file itself, for rewrites in place, while it is
// a regular file (after its links). Replaces a workbook watched before. False with errno set
// when the folder cannot be watched.
[[nodiscard]] bool watchSource(Watcher& watcher, const std::string& book);
void stopWatchingSource(Watcher& watcher);

// Watches the data folder for the last step of a set put in place (the journal of its
// renames removed) and for a source record put in place or removed, which an import does
// after its set; and its parent for a folder made again under its name, which is then
// watched in its place and counts as a set put in place. False with errno set on failure.
[[nodiscard]] bool watchDataFolder(Watcher& watcher, const std::string& dir);

// Every notice pending, read without blocking, each kind counted once however many came.
// The workbook has changed once a writer closed it or a new one was renamed over it; a write
// with neither counts once a poll finds no further notice of it, one pass later, and no
// process holds the file open for writing (a writer pausing between its writes closes it at
// the end). While its name holds no regular file, nothing under the name is a change: only a
// regular file put in its place is.
[[nodiscard]] Changes pollChanges(Watcher& watcher);

void closeWatcher(Watcher& watcher);

} // namespace hl::live
