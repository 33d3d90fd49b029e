// The data folder on screen, followed live: its source workbook imported again at every save
// by the data tool, run as a child process; an import into the folder shown once it is
// complete; a workbook dropped on the window taken as the folder's source, or followed in a
// folder of its own when the window shows another workbook's own. Nothing here
// waits but awaitNotice, the loop's pause between passes: the change notices and the child's
// end are read without blocking, in each pass and as they come in the pause.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hl::follow {

// Once the working folder is the data folder to be shown, before the window is made: watches
// the folder, and its source when it has one. book, when not empty, is the absolute path of
// the workbook to show, and the folder is its own; it is imported unless the folder holds it
// as it is now. A folder with a source that has changed since its import imports it too.
void start(const std::string& book);

// A look at the import child and the change notices, once a pass and whenever awaitNotice
// says one is there; never blocks. May start an import, set the window's title (an import
// that still runs half a second after its start is said there until it ends), and ask for
// a refresh.
void pass();

// Sleeps until the CLOCK_MONOTONIC time untilNs, or less: true as soon as a change notice or
// the import child's end (or a message of it) is there for pass to take, or alsoFd (when not
// -1) can be read, and at the time a running import is to be said in the title; false at the
// time untilNs.
[[nodiscard]] bool awaitNotice(std::int64_t untilNs, int alsoFd = -1);

// Whether the window is to be drawn again for new figures (with the page, item and view mode
// kept); refreshed says it was.
[[nodiscard]] bool refreshWanted();
void refreshed();

// The workbook at the path, dropped on the window, becomes the folder's source: imported at
// once (after an import that runs), and followed from then on. A window on a workbook's own
// cache folder moves to the dropped workbook's own instead (once an import that runs has
// ended), and the first workbook's folder stays as it was.
void takeSource(const std::string& book);

// The folder's set lock, shared, for a pass that draws: false while an import renames its set
// into place, when the pass draws nothing. A folder without a set lock is drawn as it is.
[[nodiscard]] bool lockForDrawing();
void unlockAfterDrawing();

// Ends an import that runs, for a viewer that closes.
void stop();

// Whether the file at path is a workbook, by its content, as the data tool would read it.
[[nodiscard]] bool isWorkbook(const char* path);

// Before start, for the workbook at the absolute path whose own folder cannot be made: why
// not. Nothing is followed then, nor a drop taken, and the window's title says the
// workbook's name and why from the first pass on, as it says a refused import's.
void refuseFromStart(const std::string& book, std::string_view why);

// Before start, for a folder of the user's to be written (the cache, the user's data
// folder) that is not the user's alone: the line that says which and why. Nothing is followed
// then, nor a drop taken, and the window's title is the line from the first pass on.
void refuseFolder(std::string_view line);

} // namespace hl::follow
