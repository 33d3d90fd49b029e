// The new command: the sheets of a new workbook, zipped, written into a temporary beside the
// name and linked to it. A link never replaces a file, so a workbook that is there (one the
// household has filled, perhaps) stays as it is, and the name never shows a part-written file.
#include "commands/new_workbook.h"

#include "commands/export.h"
#include "writers/new_workbook.h"
#include "writers/workbook_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace hl::tool {
namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The folder of path, "." for a bare name.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == path.npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A new file is made as open(2) makes one: readable and writable as the umask allows, not
// only by its owner as a temporary is.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The bytes as a new file at path, synced with its folder; the reason when not.
std::optional<std::string> writeNew(const std::string& path, std::string_view bytes)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return "cannot write: " + std::string(std::strerror(errno));
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, newFileMode()) == 0 && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::link(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    ::unlink(temporary.c_str());
    if (!ok)
        return err == EEXIST ? "a file is there already; nothing written"
                             : "cannot write: " + std::string(std::strerror(err));
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace

int runNewWorkbook(const std::string& file)
{
    const WorkbookKind kind = workbookTarget(file);
    std::vector<Sheet> sheets = newWorkbookSheets();
    std::string bytes, why;
    if (!zipArchive(kind == WorkbookKind::ods ? odsEntries(sheets) : xlsxEntries(sheets), bytes,
                    why)) {
        std::fprintf(stderr, "%s: cannot make the workbook: %s\n", file.c_str(), why.c_str());
        return 2;
    }
    if (std::optional<std::string> failed = writeNew(file, bytes)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), failed->c_str());
        return 2;
    }
    std::printf("%s: new household workbook written\n", file.c_str());
    return 0;
}

} // namespace hl::tool
