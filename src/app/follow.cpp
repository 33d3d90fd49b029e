// Following the folder on screen. The folder's source is the workbook its source record
// names (or the one the command line gave); a save of it is imported by a child process into
// the folder; the child's end, or the notice that any import into the folder has completed,
// asks for a refresh. A refused import keeps the figures on screen and puts its first line
// in the title, and its whole message on the error stream, once; a good one brings the usual
// title back.
#include "app/follow.h"

#include "access/access.h"
#include "app/window.h"
#include "data/source_record.h"
#include "data/title_text.h"
#include "data/workbook_kind.h"
#include "draw/x.h"
#include "live/drop_folder.h"
#include "live/folder_lock.h"
#include "live/import_child.h"
#include "live/own_cache.h"
#include "live/watcher.h"
#include "live/xdg_folders.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace hl::follow {
namespace {

std::string folder;        // the data folder on screen, absolute
std::string source;        // the workbook followed; empty when the folder has none
bool bookGiven = false;    // the folder is the command line's workbook's own
bool importWanted = false; // a save (or a drop) came that is not imported yet
bool refresh = false;
std::string refusal; // the first line of the last import's refusal; empty after a good one
// The workbook's own folder could not be made: nothing is followed, the title says why.
bool refusedFromStart = false;
bool titleShown = true;     // false while a title waits for the window
bool nothingToShow = false; // the folder holds no data file and names no workbook
// What was said on the error stream of a data tool that could not be started: said once.
std::string saidCannotStart;
std::string saidRefusedFolder; // the same for a drop on a folder that is not the user's alone
// A workbook dropped on a window on another workbook's own folder while that one's import
// runs: the window moves to the dropped workbook's own folder once the import has ended.
std::string waitingDrop;
live::ImportChild child;
live::Changes whileImporting; // the folder's notices while the child runs: most likely its own
live::Watcher watcher;
live::FolderLock drawingLock;
// An import that still runs this long after its start says so in the title until it ends, so
// that a slow workbook's blank charts do not look like a viewer that does nothing.
constexpr std::int64_t slowImportNs = 500'000'000;
bool importingShown = false; // the title says that the import runs

// The title of a window with nothing to show: the two ways to begin, a drop or the desktop
// entry's action.
constexpr std::string_view howToBegin =
    "drop a workbook here, or start one from the menu: New household workbook";

// Whether the folder holds no data file (none named *.dat); a folder that cannot be read is
// not said to be empty.
bool holdsNoDataFile()
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    bool none = true;
    while (const dirent* entry = ::readdir(dir))
        if (std::string_view(entry->d_name).ends_with(".dat")) none = false;
    ::closedir(dir);
    return none;
}

void showTitle();

// Looks again whether the window has nothing to show, and says so in the title when that
// changed.
void lookForNothingToShow()
{
    const bool nothing = source.empty() && holdsNoDataFile();
    if (nothing == nothingToShow) return;
    nothingToShow = nothing;
    showTitle();
}

std::string sourceName() { return source.substr(source.rfind('/') + 1); }

// WM_NAME's bytes of a title in well-formed UTF-8: Latin-1 (STRING) where every character is
// one, else compound text, whose ASCII and Latin-1 stand as they are and whose other
// characters go in UTF-8 segments. Written here rather than by Xlib, whose conversion follows
// the locale and in the C locale drops what Latin-1 lacks (the title's dash among them).
struct WmName {
    std::string bytes;
    bool latin1 = true;
};

WmName wmName(std::string_view utf8)
{
    WmName name;
    bool inSegment = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const bool latin1 = length == 1 || (length == 2 && lead <= 0xC3);
        if (latin1 && inSegment) name.bytes += "\x1B%@"; // back to ISO 2022
        if (!latin1 && !inSegment) name.bytes += "\x1B%G";
        inSegment = !latin1;
        name.latin1 = name.latin1 && latin1;
        if (length == 2 && latin1)
            name.bytes += static_cast<char>((lead & 0x03) << 6 | (utf8[i + 1] & 0x3F));
        else
            name.bytes.append(utf8.substr(i, length));
        i += length;
    }
    if (inSegment) name.bytes += "\x1B%@";
    return name;
}

// The window's title: the usual one; while a workbook is followed, " — " and its file name;
// after a refusal, " — " and the refusal's headline instead, which names the workbook itself
// when it is the workbook's (else the name comes before it). WM_NAME carries the same text,
// as compound text where it is not Latin-1, so that the dash survives.
void showTitle()
{
    titleShown = display && window;
    if (!titleShown) return; // the first pass shows it, once the window is there
    static const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    static const Atom compoundText = XInternAtom(display, "COMPOUND_TEXT", False);
    std::string title(usualTitle);
    const std::string name = source.empty() ? std::string() : sourceName();
    if (importingShown && !name.empty())
        title += " \xE2\x80\x94 " + name + ": importing\xE2\x80\xA6";
    else if (!refusal.empty() && !name.empty() && !refusal.starts_with(name + ":"))
        title += " \xE2\x80\x94 " + name + ": " + refusal;
    else if (!refusal.empty())
        title += " \xE2\x80\x94 " + refusal;
    else if (!name.empty())
        title += " \xE2\x80\x94 " + name;
    else if (nothingToShow)
        title += " \xE2\x80\x94 " + std::string(howToBegin);
    title = titleText(title);
    const WmName name8 = wmName(title);
    XTextProperty text{reinterpret_cast<unsigned char*>(const_cast<char*>(name8.bytes.data())),
                       name8.latin1 ? XA_STRING : compoundText, 8, name8.bytes.size()};
    XSetWMName(display, window, &text);
    XChangeProperty(display, window, netWmName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    access::titled(title);
}

// What the workbook was when this window's last import began, as a save changes it: device,
// inode, size and modification time. A notice of the workbook that leaves all four as they
// were (a spreadsheet opening and closing the old file before it writes the new one) is no
// save; nor is one that leaves them as the folder's source record says an import took them.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    std::int64_t modifiedNs = -1;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity lastImported;

FileIdentity identityOf(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    return {status.st_dev, status.st_ino, status.st_size,
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                status.st_mtim.tv_nsec};
}

// The start of the last import: saves that come quicker than a pass of the loop are
// imported once a pass, whatever writes to the workbook.
std::int64_t lastImportNs = 0;
constexpr std::int64_t passNs = 200'000'000;

std::string headline(std::string_view message);

// A data tool that could not be started: named in the title, where it was looked for once on
// the error stream.
void cannotStart()
{
    if (child.errors != saidCannotStart)
        std::fwrite(child.errors.data(), 1, child.errors.size(), stderr);
    saidCannotStart = child.errors;
    refusal = headline(child.errors);
    showTitle();
}

void beginImport()
{
    importWanted = false;
    lastImportNs = live::monotonicNs();
    lastImported = identityOf(source);
    live::startImport(child, source, folder);
    if (child.state == live::ImportState::couldNotStart) cannotStart();
}

// The folder on screen is read through the working folder: moving into the folder at its
// path again before new figures are drawn, the viewer draws what the path holds, also after
// the folder was removed and made again (by an import or by hand). The old folder's inode
// number may be the new one's, so nothing short of moving tells the two apart.
void reenter()
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fchdir(fd);
    ::close(fd);
}

// The workbook's name holds something else than a regular file: said once, and nothing
// imported until a regular file is back under the name (whose import clears the title).
void notRegular()
{
    importWanted = false;
    refusal = sourceName() + ": not a regular file; waiting for one under this name";
    showTitle();
}

// Follows the workbook the folder's source record names, once an import has changed it.
void followRecord()
{
    SourceRecord record;
    const bool named = readPrivateSourceRecord(folder.c_str(), record) == SourceRead::read;
    if (named && record.workbook() != source) {
        source = record.workbook();
        if (!live::watchSource(watcher, source))
            std::fprintf(stderr, "hearthledger: %s: cannot watch it for saves\n", source.c_str());
        showTitle();
    } else if (!named && !bookGiven && !source.empty() && !importWanted) {
        live::stopWatchingSource(watcher); // an import from CSV sources took its place
        source.clear();
        showTitle();
    }
}

// The refusal's first line, which names the workbook as the user knows it, without the
// folders above it. A line break in the workbook's own name does not end the line.
std::string headline(std::string_view message)
{
    const std::size_t from = message.starts_with(source) ? source.size() : 0;
    std::string line(message.substr(0, message.find('\n', from)));
    const std::string above = source.substr(0, source.rfind('/') + 1);
    if (!above.empty() && line.starts_with(above) && line.size() > above.size())
        line.erase(0, above.size());
    return line;
}

// Another import held the folder (another window on the same workbook): nothing to say, as
// that import brings the set, or its own refusal to the window that ran it.
bool isContention(std::string_view message)
{
    constexpr std::string_view busy = ": in use by another hearthledger-data command; nothing done";
    const std::string_view first = message.substr(0, message.find('\n'));
    return first.starts_with(folder) && first.substr(folder.size()) == busy;
}

// Whether the record says the folder's set is of the workbook followed as it is now, and the
// set is whole: one that did not reach the disk was made in the boot that runs.
bool isCurrent(const SourceRecord& record)
{
    return record.workbook() == source && sourceNow(record) == SourceNow::same &&
           !fromAnotherBoot(record);
}

// Whether the folder's set is of the workbook as it is now: imported by another window, it
// needs no import of this one's, and any refusal this one showed is past. With identified,
// only a record that names the workbook's file (its device and inode too) says so.
bool setIsCurrent(bool identified = false)
{
    SourceRecord record;
    return readPrivateSourceRecord(folder.c_str(), record) == SourceRead::read &&
           (record.identified || !identified) && isCurrent(record);
}

void settleOnCurrentSet()
{
    if (source.empty() || !setIsCurrent()) return;
    importWanted = false;
    if (refusal.empty()) return;
    refusal.clear();
    showTitle();
}

// The note of a good import that a sheet comes close to a source no sheet holds (a sheet
// renamed, whose figures are no longer imported): its line, or nothing.
std::string nearMiss(std::string_view errors)
{
    constexpr std::string_view miss = ", which no sheet holds)";
    const std::size_t at = errors.find(miss);
    if (at == errors.npos) return {};
    const std::size_t begin = errors.rfind('\n', at);
    return std::string(
        errors.substr(begin == errors.npos ? 0 : begin + 1,
                      errors.find('\n', at) - (begin == errors.npos ? 0 : begin + 1)));
}

std::string saidNearMiss; // the near miss last said on the error stream: said once

// The child's end: its set drawn, once (when it was seen whole in place, it was drawn then);
// after a refusal, what another import put in the folder meanwhile was drawn as it came.
void settleImport()
{
    const live::Changes held = whileImporting;
    whileImporting = {};
    if (child.state == live::ImportState::succeeded) {
        refresh = refresh || !held.set; // a set seen whole while the child ran is drawn
        followRecord();
        lookForNothingToShow();
        // A near miss stands in the title as a refusal would, while the workbook holds it.
        const std::string note = nearMiss(child.errors);
        if (!note.empty() && note != saidNearMiss) std::fprintf(stderr, "%s\n", note.c_str());
        saidNearMiss = note;
        const std::string shown = note.empty() ? std::string() : headline(note);
        if (shown != refusal) {
            refusal = shown;
            showTitle();
        }
        return;
    }
    if (isContention(child.errors)) {
        importWanted = true; // tried again a pass later, unless the other import's set is current
        if (held.set) settleOnCurrentSet();
        return;
    }
    std::string message = child.errors;
    if (message.empty()) message = child.name + ": refused the import\n";
    if (message.back() != '\n') message += '\n';
    std::fwrite(message.data(), 1, message.size(), stderr);
    refusal = headline(message);
    showTitle();
    if (held.folder) followRecord();
}

// The title of a slow import gives way to what its end shows: the usual title or a refusal.
void ended()
{
    const bool wasShown = importingShown;
    importingShown = false;
    settleImport();
    if (wasShown) showTitle();
}

// The time at which a running import, not yet said to run, is to be said in the title.
std::int64_t importingDueNs()
{
    return child.state == live::ImportState::running && !importingShown
               ? lastImportNs + slowImportNs
               : INT64_MAX;
}

// Why the folder on screen is not the user's alone, to be imported into; nullptr when it is.
// A folder that cannot be opened is for the import to say.
const char* folderFault()
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const char* fault = live::privateFolderFault(fd);
    ::close(fd);
    return fault;
}

std::string absolute(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// A drop that cannot be taken: said on the error stream once, and in the title.
void refuseDrop(const std::string& why)
{
    refusal = why;
    if (refusal != saidRefusedFolder) std::fprintf(stderr, "hearthledger: %s\n", refusal.c_str());
    saidRefusedFolder = refusal;
    showTitle();
}

// The window on a workbook's own cache folder moves to the own folder of the workbook at the
// absolute path book, the one the command line would open for it: the other workbook's folder
// and its source record stay as they are. False, said in the title, when the folder cannot be
// had.
bool moveToFolderOf(const std::string& book)
{
    std::string moved, refused;
    int fd = -1;
    if (!live::folderForDrop(folder, book, moved, refused, fd)) {
        refuseDrop(!refused.empty() ? refused
                                    : book.substr(book.rfind('/') + 1) +
                                          ": cannot make its folder in the cache (" +
                                          std::strerror(errno) + ")");
        return false;
    }
    const bool entered = fd < 0 || ::fchdir(fd) == 0;
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!entered) {
        refuseDrop(moved + ": not a readable folder (" + std::strerror(error) + ")");
        return false;
    }
    const std::string now = absolute(".");
    if (now == folder) return true;
    folder = now;
    if (!live::watchDataFolder(watcher, folder))
        std::fprintf(stderr, "hearthledger: %s: cannot watch it for imports\n", folder.c_str());
    // Nothing of the other workbook's follow-up stays: its refusal, its notes, its identity.
    bookGiven = true;
    refusal.clear();
    saidNearMiss.clear();
    lastImported = {};
    whileImporting = {};
    nothingToShow = false;
    refresh = true; // what the folder holds, until the import brings the set
    return true;
}

} // namespace

bool isWorkbook(const char* path) { return workbookKind(path) != WorkbookKind::none; }

void refuseFromStart(const std::string& book, std::string_view why)
{
    refusedFromStart = true;
    titleShown = false;
    refusal = book.substr(book.rfind('/') + 1) + ": " + std::string(why);
}

void refuseFolder(std::string_view line)
{
    refusedFromStart = true;
    titleShown = false;
    refusal = std::string(line);
}

void start(const std::string& book)
{
    if (refusedFromStart) return;
    folder = absolute(".");
    if (!live::openWatcher(watcher) || !live::watchDataFolder(watcher, folder))
        std::fprintf(stderr, "hearthledger: %s: cannot watch it for imports\n", folder.c_str());
    SourceRecord record;
    const bool named = readPrivateSourceRecord(folder.c_str(), record) == SourceRead::read;
    bookGiven = !book.empty();
    source = bookGiven ? book : named ? std::string(record.workbook()) : std::string();
    if (source.empty()) {
        nothingToShow = holdsNoDataFile();
        titleShown = !nothingToShow; // the first pass says how to begin
        return;
    }
    titleShown = false; // the title names the workbook from the first pass
    if (!live::watchSource(watcher, source))
        std::fprintf(stderr, "hearthledger: %s: cannot watch it for saves\n", source.c_str());
    const bool current = named && isCurrent(record);
    const bool gone = named && !bookGiven && sourceNow(record) == SourceNow::missing;
    if (current || gone) return;
    (void)live::makeSetLock(folder.c_str()); // the import says what is wrong with the folder
    beginImport();
}

void pass()
{
    if (!titleShown) showTitle();
    if (refusedFromStart) return;
    if (child.state == live::ImportState::running &&
        live::pollImport(child) != live::ImportState::running)
        ended();
    const live::Changes changes = live::pollChanges(watcher);
    if (child.state == live::ImportState::running) {
        whileImporting.folder = whileImporting.folder || changes.folder;
        whileImporting.set = whileImporting.set || changes.set;
        // A set whole in place (its journal gone) is drawn at once, before its import has
        // ended; the title waits for the end, which says how it went.
        refresh = refresh || changes.set;
    } else if (changes.folder) {
        refresh = refresh || changes.set;
        followRecord();
        lookForNothingToShow();
        if (changes.set) settleOnCurrentSet();
    }
    if (changes.notRegular && !source.empty()) notRegular();
    // A notice of the workbook as this window last imported it, or as the folder's record says
    // some import (another window's) took it, is no save.
    if (changes.source && !source.empty() && identityOf(source) != lastImported &&
        !setIsCurrent(true))
        importWanted = true;
    if (!waitingDrop.empty() && child.state != live::ImportState::running) {
        const std::string dropped = std::move(waitingDrop);
        waitingDrop.clear();
        takeSource(dropped);
    }
    if (importWanted && child.state != live::ImportState::running &&
        live::monotonicNs() - lastImportNs >= passNs)
        beginImport();
    if (live::monotonicNs() >= importingDueNs()) {
        importingShown = true;
        showTitle();
    }
    if (refresh) reenter();
}

bool awaitNotice(std::int64_t untilNs, int alsoFd)
{
    std::array<pollfd, 4 + access::maxDescriptors> fds{};
    nfds_t own = 0;
    const bool running = child.state == live::ImportState::running;
    for (int fd : {watcher.fd, running ? child.errorFd : -1, running ? child.exitFd : -1, alsoFd})
        if (fd >= 0) fds[own++] = pollfd{fd, POLLIN, 0};
    // A slow import's title is due within the pause: the pause ends then, for pass to show it.
    const std::int64_t dueNs = importingDueNs();
    const bool due = dueNs < untilNs;
    if (due) untilNs = dueNs;
    for (;;) {
        std::int64_t left = untilNs - live::monotonicNs();
        if (left <= 0) return due;
        // The accessibility bus's descriptors too, dispatched as they come (access.h).
        const nfds_t count = own + access::pollDescriptors(std::span(fds).subspan(own), left);
        const timespec wait{static_cast<time_t>(left / 1'000'000'000),
                            static_cast<long>(left % 1'000'000'000)};
        const int ready = ::ppoll(fds.data(), count, &wait, nullptr);
        access::dispatch(std::span(fds).subspan(own, count - own));
        for (nfds_t i = 0; ready > 0 && i < own; ++i)
            if (fds[i].revents) return true;
        if (ready >= 0) continue;
        if (errno != EINTR) {
            ::nanosleep(&wait, nullptr); // the pass keeps its length without the notices
            return due;
        }
    }
}

bool refreshWanted() { return refresh; }

void refreshed() { refresh = false; }

void takeSource(const std::string& book)
{
    if (refusedFromStart) return; // no folder to import it into; the title says why
    if (live::isOwnCacheFolder(folder)) {
        if (child.state == live::ImportState::running) {
            waitingDrop = book; // the import that runs is the folder's own workbook's
            return;
        }
        if (!moveToFolderOf(absolute(book))) return;
    }
    if (const char* fault = folderFault()) {
        refusal = live::refusedFolder(folder, fault);
        if (refusal != saidRefusedFolder)
            std::fprintf(stderr, "hearthledger: %s\n", refusal.c_str());
        saidRefusedFolder = refusal;
        showTitle();
        return;
    }
    source = absolute(book);
    if (!live::watchSource(watcher, source))
        std::fprintf(stderr, "hearthledger: %s: cannot watch it for saves\n", source.c_str());
    showTitle();
    (void)live::makeSetLock(folder.c_str()); // the import says what is wrong with the folder
    importWanted = true;
    if (child.state != live::ImportState::running) beginImport();
}

bool lockForDrawing()
{
    return live::tryLockShared(folder.c_str(), drawingLock) != live::LockAttempt::busy;
}

void unlockAfterDrawing() { live::unlock(drawingLock); }

void stop()
{
    live::endImport(child);
    live::closeWatcher(watcher);
}

} // namespace hl::follow
