// How the reader fetches a file's bytes: at most the bytes the reading rule takes, all of them
// however the system hands them over, and nothing left open behind it.
#include "data/reader.h"
#include "support/files.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace hl {
namespace {

using test::WorkingFolder;
using test::writeBytes;

// Bytes 0, 1, 2 ... wrapping at 256: every value tells where it stood.
std::vector<std::uint8_t> counting(std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t k = 0; k < n; ++k) bytes[k] = static_cast<std::uint8_t>(k);
    return bytes;
}

// Whole values that can be read after opening a file of n bytes with the limit.
int valuesAfterOpening(std::size_t n, std::size_t limit)
{
    writeBytes("f.dat", counting(n));
    EXPECT_TRUE(openData("f.dat", limit));
    int read = 0;
    for (std::uint32_t k = 0;; k += 4) {
        const std::int32_t v = getInt();
        if (readFailed()) break;
        const std::uint32_t b = k & 0xFF; // the first of the value's four counting bytes
        EXPECT_EQ(static_cast<std::uint32_t>(v), b << 24 | (b + 1) << 16 | (b + 2) << 8 | (b + 3))
            << "value " << read;
        ++read;
    }
    EXPECT_EQ(getInt(), -1) << "the end stays the end";
    EXPECT_TRUE(readFailed());
    closeData();
    return read;
}

TEST(Fetching, TakesNoMoreThanTheLimitNorTheBufferHolds)
{
    struct Case {
        std::size_t bytes, limit;
        int values;
    };
    const Case cases[] = {
        {1000, 140, 35},           // a series: 35 values however long the file
        {1000, 139, 34},           // a limit inside a value does not complete it
        {3000, 365 * 8, 730},      // a common year's records
        {5000, 366 * 8, 732},      // a leap year's, the longest read
        {5000, 100000, 732},       // no limit reaches past the buffer
        {5000, dataCapacity, 732}, // the default
        {10, 140, 2},              // a file shorter than the limit gives what it holds
        {0, 140, 0},
    };
    WorkingFolder dir;
    for (const Case& c : cases)
        EXPECT_EQ(valuesAfterOpening(c.bytes, c.limit), c.values)
            << c.bytes << " bytes, limit " << c.limit;
}

TEST(Fetching, OnlyARegularFileIsRead)
{
    // A FIFO without a writer would block an open or a read for good, a device may never
    // end, and a folder cannot be read: each is refused at once and yields no value.
    WorkingFolder dir;
    ASSERT_EQ(mkfifo("pipe.dat", 0600), 0);
    std::filesystem::create_directory("dir.dat");
    std::filesystem::create_symlink("/dev/zero", "zero.dat");
    for (const char* name : {"pipe.dat", "dir.dat", "zero.dat"}) {
        SCOPED_TRACE(name);
        errno = 0;
        EXPECT_FALSE(openData(name));
        EXPECT_EQ(errno, notRegularFile);
        EXPECT_EQ(fileBeingRead, nullptr);
        EXPECT_EQ(getSeries(name), 0);
    }
    // A link to a regular file is that file.
    writeBytes("f.dat", counting(140));
    std::filesystem::create_symlink("f.dat", "link.dat");
    EXPECT_EQ(getSeries("link.dat"), 35);
    EXPECT_EQ(seriesValues[0], 0x00010203);
    EXPECT_EQ(seriesValues[34], static_cast<std::int32_t>(0x88898A8B));
}

TEST(Fetching, AFileThatCannotBeOpenedSaysWhy)
{
    WorkingFolder dir;
    errno = 0;
    EXPECT_FALSE(openData("missing.dat"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(fileBeingRead, nullptr);
}

TEST(Fetching, AFileReadToItsEndHasNoError)
{
    WorkingFolder dir;
    writeBytes("f.dat", counting(8));
    ASSERT_TRUE(openData("f.dat"));
    EXPECT_EQ(fileBeingRead->error, 0);
    closeData();
}

TEST(Fetching, LeavesNoDescriptorOpen)
{
    WorkingFolder dir;
    writeBytes("f.dat", counting(140));
    auto descriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator{});
    };
    const auto before = descriptors();
    for (int k = 0; k < 50; ++k) {
        getSeries("f.dat");
        getSeries("missing.dat");
        ASSERT_TRUE(openData("f.dat"));
        closeData();
    }
    EXPECT_EQ(descriptors(), before);
}

} // namespace
} // namespace hl
