// The command line: hearthledger [--scale N] [DIR | BOOK | --user-data [BOOK]],
// hearthledger --help, hearthledger --version.
#include "app/command_line.h"

#include "app/follow.h"
#include "app/scale_choice.h"
#include "data/say.h"
#include "live/cache_folder.h"
#include "live/xdg_folders.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace hl {

int scaleAsked = 0;
std::string bookAsked;

namespace {

constexpr int usageError = 2;

constexpr std::string_view usage =
    "usage: hearthledger [--scale N] [DIR | BOOK | --user-data [BOOK]]\n"
    "       hearthledger --help | --version\n"
    "Shows the household's charts from the data files in the folder DIR (the current\n"
    "folder when none is given) in a window on the display that DISPLAY names, or from\n"
    "the workbook BOOK (.ods or .xlsx), imported by hearthledger-data into a folder of\n"
    "its own in ${XDG_CACHE_HOME:-$HOME/.cache}/hearthledger. The charts follow every\n"
    "save of the folder's workbook and every import into the folder; a workbook dropped\n"
    "on the window becomes the folder's workbook (on a workbook's own folder, the window\n"
    "moves to the dropped one's own). When the workbook is refused, the title says why\n"
    "and the last good figures stay. hearthledger-data reads workbooks and folders of\n"
    "CSV files.\n"
    "  --scale N    every pixel drawn as an N by N block, N from 1 to 4; without it N is\n"
    "               Xft.dpi / 96 rounded, from the display's resources; 1 without them\n"
    "  --user-data  your own data folder in place of DIR, made empty when missing:\n"
    "               ${XDG_DATA_HOME:-$HOME/.local/share}/hearthledger; with a workbook\n"
    "               after it, that workbook as BOOK (the desktop's launcher gives one or\n"
    "               none)\n";

// Enters the folder if it is one that can be read; otherwise says why not, on one line.
bool enter(const char* dir)
{
    struct stat st;
    int error = 0;
    if (stat(dir, &st) != 0)
        error = errno;
    else if (!S_ISDIR(st.st_mode))
        error = ENOTDIR;
    else if (access(dir, R_OK | X_OK) != 0 || chdir(dir) != 0)
        error = errno;
    if (error == 0) return true;
    std::fprintf(stderr, "hearthledger: %s: not a readable folder (%s)\n", dir,
                 std::strerror(error));
    return false;
}

bool fail(const char* why)
{
    std::fprintf(stderr, "hearthledger: %s\n", why);
    return false;
}

// A folder of the user's that is not the user's alone: said once on the error stream and, once
// the window is there, in its title; the window then shows no figures, from the root folder,
// which holds no data file.
bool refuse(const std::string& refused)
{
    std::fprintf(stderr, "hearthledger: %s\n", refused.c_str());
    follow::refuseFolder(refused);
    return enter("/");
}

// Enters the open folder, checked, and closes it.
bool enterOpen(int fd, const char* path)
{
    const bool entered = ::fchdir(fd) == 0;
    const int err = errno;
    ::close(fd);
    if (entered) return true;
    std::fprintf(stderr, "hearthledger: %s: not a readable folder (%s)\n", path,
                 std::strerror(err));
    return false;
}

// Enters the user's own data folder, ${XDG_DATA_HOME:-$HOME/.local/share}/hearthledger, made
// with its missing parents (private, as the XDG base directories ask) when it is not there,
// and the user's alone. A relative XDG_DATA_HOME or HOME is ignored, as the XDG rules say.
// False after saying why the folder cannot be had.
bool enterUserData()
{
    std::string path =
        live::xdgFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), ".local/share");
    if (path.empty()) return fail("--user-data: HOME is not set");
    if (path.size() >= PATH_MAX) return fail("--user-data: the folder's name is too long");
    std::string failedAt;
    if (!live::makeFolders(path, failedAt)) {
        std::fprintf(stderr, "hearthledger: %s: cannot make the folder (%s)\n", failedAt.c_str(),
                     std::strerror(errno));
        return false;
    }
    const char* fault = nullptr;
    const int fd = live::openPrivateFolder(AT_FDCWD, path.c_str(), fault);
    if (fault) return refuse(live::refusedFolder(path, fault));
    if (fd < 0) return enter(path.c_str()); // says why it cannot be entered
    return enterOpen(fd, path.c_str());
}

// Enters the workbook's own folder in the cache, made when missing, and notes the workbook.
// A folder that cannot be made, or is not the user's alone, is said on the error stream and,
// once the window is there, in its title; the window then shows no figures, from the root
// folder.
bool enterBook(const char* book)
{
    char resolved[PATH_MAX];
    std::string folder, refused;
    if (!realpath(book, resolved)) {
        std::fprintf(stderr, "hearthledger: %s: %s\n", book, std::strerror(errno));
        return false;
    }
    bookAsked = resolved;
    int fd = -1;
    if (live::makeCacheFolder(resolved, folder, &refused, &fd))
        return enterOpen(fd, folder.c_str());
    if (!refused.empty()) return refuse(refused);
    const std::string why =
        std::string("cannot make its folder in the cache (") + std::strerror(errno) + ")";
    std::fprintf(stderr, "hearthledger: %s: %s\n", book, why.c_str());
    follow::refuseFromStart(bookAsked, why);
    return enter("/");
}

// Whether the path names a regular file, after its links: a workbook to import, whatever the
// data tool then finds in it.
bool isFile(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// "1" to the largest scale's digit, and nothing else; 0 for anything else.
int scaleOf(std::string_view arg)
{
    return arg.size() == 1 && arg[0] >= '1' && arg[0] <= '0' + largestScale ? arg[0] - '0' : 0;
}

} // namespace

std::optional<int> takeCommandLine(int argc, char** argv)
{
    const char* dir = nullptr;
    bool ownData = false; // --user-data, which takes the place of DIR
    bool options = true;  // until "--"
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--help") {
            return say(usage, stdout, 0);
        } else if (options && arg == "--version") {
            return say("hearthledger " HL_VERSION "\n", stdout, 0);
        } else if (options && arg == "--user-data") {
            if (dir || ownData) return say(usage, stderr, usageError);
            ownData = true;
        } else if (options && arg == "--scale") {
            scaleAsked = i + 1 < argc ? scaleOf(argv[++i]) : 0;
            if (scaleAsked == 0) return say(usage, stderr, usageError);
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return say(usage, stderr, usageError);
        } else if (dir || (ownData && !isFile(argv[i]))) {
            return say(usage, stderr, usageError);
        } else {
            dir = argv[i];
        }
    }
    if (dir && isFile(dir)) return enterBook(dir) ? std::nullopt : std::optional(usageError);
    if (ownData) return enterUserData() ? std::nullopt : std::optional(usageError);
    if (dir && !enter(dir)) return usageError;
    return std::nullopt;
}

} // namespace hl
