// Sources that are no regular file (a FIFO without a writer, a link to a device, a folder, a
// socket) or larger than 1 MiB: refused by name at once, with the data folder as it was.
#include "tool.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tooltest {
namespace {

// A socket bound at path, open until the end of the test.
class BoundSocket {
  public:
    explicit BoundSocket(const std::string& path) : fd(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        path.copy(at.sun_path, sizeof at.sun_path - 1);
        bound = fd >= 0 && path.size() < sizeof at.sun_path &&
                bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    }
    ~BoundSocket()
    {
        if (fd >= 0) close(fd);
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound = false;

  private:
    int fd;
};

enum class Odd { fifo, deviceLink, folder, socket };

struct OddCase {
    Odd kind;
    const char* source;
};

// Puts the odd file at path; false when the system would not make it.
bool make(Odd kind, const std::string& path, std::unique_ptr<BoundSocket>& socket)
{
    switch (kind) {
    case Odd::fifo:
        return mkfifo(path.c_str(), 0600) == 0;
    case Odd::deviceLink:
        return symlink("/dev/zero", path.c_str()) == 0;
    case Odd::folder:
        return mkdir(path.c_str(), 0700) == 0;
    case Odd::socket:
        socket = std::make_unique<BoundSocket>(path);
        return socket->bound;
    }
    return false;
}

TEST(OddSource, NoRegularFileIsRefusedWithoutBlocking)
{
    const OddCase cases[] = {
        {Odd::fifo, "series.csv"},
        {Odd::fifo, "household-balances-1991.csv"},
        {Odd::deviceLink, "balances-1991.csv"},
        {Odd::deviceLink, "series.csv"},
        {Odd::folder, "balances-1995.csv"},
        {Odd::socket, "series.csv"},
    };
    for (const OddCase& c : cases) {
        ScratchFolder s;
        makeFolder(s.path("src"));
        makeFolder(s.path("data"));
        writeFile(s.path("data/sav1991.dat"), bigEndian({1, 2}));
        writeFile(s.path("src/balances-1992.csv"), "date,husband,wife\n1992-01-01,1,2\n");
        std::unique_ptr<BoundSocket> socket;
        ASSERT_TRUE(make(c.kind, s.path("src/" + std::string(c.source)), socket)) << c.source;
        std::map<std::string, Entry> before = snapshot(s.path("data"));
        // A tool that blocked on the FIFO, or read the device on and on, is stopped by the
        // alarm and fails the test; this is no measure of its speed.
        Outcome r = runToolWithin({"import", s.path("src"), s.path("data")}, 30);
        EXPECT_EQ(r.status, 2) << c.source;
        EXPECT_EQ(r.err, s.path("src/" + std::string(c.source)) + ": not a regular file\n");
        EXPECT_EQ(snapshot(s.path("data")), before) << c.source;
    }
}

TEST(OddSource, ACsvSourceOver1MiBIsRefused)
{
    const std::string start = "year,inc_me\n1966,1\n";
    const std::size_t limit = 1 << 20;
    for (std::size_t size : {limit, limit + 1, 3 * limit}) {
        ScratchFolder s;
        makeFolder(s.path("src"));
        makeFolder(s.path("data"));
        // Blank lines fill the file: only its size is at fault.
        writeFile(s.path("src/series.csv"), start + std::string(size - start.size(), '\n'));
        std::map<std::string, Entry> before = snapshot(s.path("data"));
        Outcome r = runToolWithin({"import", s.path("src"), s.path("data")}, 30);
        if (size == limit) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(valuesOf(readFile(s.path("data/inc_me.dat"))),
                      std::vector<std::int32_t>{100});
            continue;
        }
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, s.path("src/series.csv") +
                             ": larger than 1 MiB (1048576 bytes), the most a CSV source may "
                             "hold\n");
        EXPECT_EQ(snapshot(s.path("data")), before);
    }
}

} // namespace
} // namespace tooltest
