// The viewer's own cache folders, told by their place, their name and their source record;
// and the sweep of those whose workbook is long gone, which removes only names it knows.
#include "live/own_cache.h"

#include "data/catalogue.h"
#include "data/set_lock.h"
#include "data/source_record.h"
#include "live/cache_folder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace hl::live {
namespace {

constexpr std::size_t hashDigits = 16;

// The path after its links, or nothing when it cannot be resolved.
std::string resolved(const std::string& path)
{
    char out[PATH_MAX];
    return !path.empty() && ::realpath(path.c_str(), out) ? std::string(out) : std::string();
}

// Gone, and not merely out of reach: nothing has its name (a folder above it either).
bool isGone(const SourceRecord& record)
{
    struct stat st {};
    return ::stat(record.path.data(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The names the data tool and the viewer put in a cache folder: the data files, the source
// record and its temporary, the set lock and the gone marker.
std::vector<std::string> ownNames()
{
    std::vector<std::string> names(seriesFiles().begin(), seriesFiles().end());
    for (int m = 0; m < balanceYears; ++m) names.emplace_back(balanceFile(m));
    for (std::string_view n :
         {sourceRecordName, sourceRecordTemporary, setLockName, goneMarkerName})
        names.emplace_back(n);
    return names;
}

// The folder's own files removed, then the folder itself, which stays when anything else is
// in it: the journal of an interrupted import, or a file of the user's.
void removeFolder(int root, const std::string& name)
{
    const int fd = ::openat(root, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    for (const std::string& own : ownNames()) ::unlinkat(fd, own.c_str(), 0);
    ::close(fd);
    ::unlinkat(root, name.c_str(), AT_REMOVEDIR);
}

std::int64_t nanoseconds(const timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// One folder of the cache root: marked when its workbook is first found gone, unmarked when
// it is back, removed when the mark is older than goneForNs.
void sweepFolder(int root, const std::string& path, const std::string& name, std::int64_t nowNs)
{
    SourceRecord record;
    if (readSourceRecord(path.c_str(), record) != SourceRead::read) return; // none of ours
    const std::string marker = path + "/" + std::string(goneMarkerName);
    if (!isGone(record)) {
        ::unlink(marker.c_str());
        return;
    }
    struct stat st {};
    if (::lstat(marker.c_str(), &st) != 0) {
        const int made =
            ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (made >= 0) ::close(made);
    } else if (S_ISREG(st.st_mode) && nowNs - nanoseconds(st.st_mtim) > goneForNs) {
        removeFolder(root, name);
    }
}

} // namespace

bool isCacheFolderName(std::string_view name)
{
    if (name.size() < hashDigits + 2 || name[name.size() - hashDigits - 1] != '-') return false;
    for (char c : name.substr(name.size() - hashDigits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool isOwnCacheFolder(const std::string& dir)
{
    const std::string root =
        resolved(cacheRoot(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")));
    const std::size_t slash = dir.rfind('/');
    return !root.empty() && slash != std::string::npos && dir.substr(0, slash) == root &&
           isCacheFolderName(std::string_view(dir).substr(slash + 1));
}

void sweepCache(std::int64_t nowNs)
{
    const std::string root =
        resolved(cacheRoot(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")));
    const std::string here = resolved(".");
    DIR* d = root.empty() ? nullptr : ::opendir(root.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d))
        if (isCacheFolderName(e->d_name)) names.emplace_back(e->d_name);
    const int fd = ::dirfd(d);
    for (const std::string& name : names) {
        struct stat st {};
        const std::string path = root + "/" + name;
        if (path != here && ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode))
            sweepFolder(fd, path, name, nowNs);
    }
    ::closedir(d);
}

void sweepCacheNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    sweepCache(nanoseconds(now));
}

} // namespace hl::live
