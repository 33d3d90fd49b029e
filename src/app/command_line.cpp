// The command line: hearthledger [--scale N] [DIR], hearthledger --help, hearthledger --version.
#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace hl {

int scaleAsked = 0;

namespace {

constexpr int usageError = 2;

constexpr std::string_view usage =
    "usage: hearthledger [--scale N] [DIR]\n"
    "       hearthledger --help | --version\n"
    "Shows the household's charts from the data files in the folder DIR (the current\n"
    "folder when none is given) in a window on the display that DISPLAY names.\n"
    "  --scale N   every pixel drawn as an N by N block, N from 1 to 4; without it N is\n"
    "              Xft.dpi / 96 from the display's resources, 1 when it has none\n";

int say(std::string_view text, std::FILE* to, int status)
{
    std::fwrite(text.data(), 1, text.size(), to);
    return status;
}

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

// "1" to "4", and nothing else.
int scaleOf(std::string_view arg)
{
    return arg.size() == 1 && arg[0] >= '1' && arg[0] <= '4' ? arg[0] - '0' : 0;
}

} // namespace

std::optional<int> takeCommandLine(int argc, char** argv)
{
    const char* dir = nullptr;
    bool options = true; // until "--"
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--help") {
            return say(usage, stdout, 0);
        } else if (options && arg == "--version") {
            return say("hearthledger " HL_VERSION "\n", stdout, 0);
        } else if (options && arg == "--scale") {
            scaleAsked = i + 1 < argc ? scaleOf(argv[++i]) : 0;
            if (scaleAsked == 0) return say(usage, stderr, usageError);
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return say(usage, stderr, usageError);
        } else if (dir) {
            return say(usage, stderr, usageError);
        } else {
            dir = argv[i];
        }
    }
    if (dir && !enter(dir)) return usageError;
    return std::nullopt;
}

} // namespace hl
