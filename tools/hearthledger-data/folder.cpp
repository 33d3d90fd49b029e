// Folder access: data files through the reader of src/data, output through temporary files
// renamed into place, so that a reader of the folder never sees half a set.
#include "folder.h"

#include "data/reader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hl::tool {
namespace {

// Reads errno as it stands, so it has to be called before any other system call can change it.
std::string reason() { return std::strerror(errno); }

// O_EXCL makes the open fail when the name is already taken, so an existing file is never
// overwritten here.
bool writeFile(const std::string& path, const std::string& bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    // A write may take only part of the bytes: if 4096 of 10000 go out, the next call starts at
    // offset 4096 with 5904 left.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    // Kept because close may overwrite errno, which the caller reports through reason().
    int err = errno;
    // close stands first so that the descriptor is released even when the write has failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok) errno = err ? err : EIO;
    return ok;
}

// Built from the name and process id alone, so writeFolder can work it out again to rename or
// unlink; "a.csv" in process 42 gives ".a.csv.42.tmp".
std::string tempName(const std::string& dir, const std::string& name)
{
    return inFolder(dir, "." + name + "." + std::to_string(::getpid()) + ".tmp");
}

} // namespace

std::string inFolder(const std::string& dir, std::string_view name)
{
    // An empty dir gives the bare name, relative to the current folder; adding a slash would point
    // at the root.
    if (dir.empty() || dir.back() == '/') return dir + std::string(name);
    return dir + "/" + std::string(name);
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

Held readData(const std::string& path, int limit)
{
    Held held;
    if (!openData(path.c_str())) {
        // ENOTDIR counts as missing too: part of the path is no folder, so no file can be there.
        held.state = errno == ENOENT || errno == ENOTDIR ? Held::missing : Held::unreadable;
        held.why = reason();
        return held;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) held.bytes = st.st_size;
    while (static_cast<int>(held.values.size()) < limit) {
        std::int32_t v = getInt();
        // Tested before the value is stored, so a failed read adds nothing and a short file gives
        // fewer than limit values.
        if (readFailed()) break;
        held.values.push_back(v);
    }
    held.state = F->error ? Held::unreadable : Held::read;
    if (held.state == Held::unreadable) held.why = std::strerror(F->error);
    closeData();
    return held;
}

bool writeFolder(const std::string& dir, const std::vector<OutFile>& files, Problems& problems)
{
    // Remembered so that a failure removes only a folder made by this call.
    bool made = !isFolder(dir);
    if (made && ::mkdir(dir.c_str(), 0777) != 0) {
        problems.in(dir, "cannot make the folder: " + reason());
        return false;
    }
    std::size_t written = 0;
    while (written < files.size() &&
           writeFile(tempName(dir, files[written].name), files[written].bytes))
        ++written;
    if (written < files.size()) {
        problems.in(inFolder(dir, files[written].name), "cannot write: " + reason());
        // Includes index written, the file that failed, as it may have been created and partly
        // filled; rmdir then needs the folder empty.
        for (std::size_t i = 0; i <= written; ++i) ::unlink(tempName(dir, files[i].name).c_str());
        if (made) ::rmdir(dir.c_str());
        return false;
    }
    bool ok = true;
    for (const OutFile& f : files)
        if (std::rename(tempName(dir, f.name).c_str(), inFolder(dir, f.name).c_str()) != 0) {
            problems.in(inFolder(dir, f.name), "cannot put in place: " + reason());
            ok = false;
        }
    return ok;
}

} // namespace hl::tool
