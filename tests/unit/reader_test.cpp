// The reading rule of the data files: big-endian values, whole values only, at most 35.
#include "data/reader.h"
#include "support/data_files.h"
#include "support/files.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hl {
namespace {

using test::WorkingFolder;
using test::writeBytes;
using test::writeValues;

TEST(GetInt, ReadsBigEndianTwosComplement)
{
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::int32_t value;
    };
    // The negative values are two's complement: 0xFFFFFF9C is 2^32 - 100, hence -100. The smallest
    // is written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x64}, 100},
        {{0xFF, 0xFF, 0xFF, 0x9C}, -100},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{0x7F, 0xFF, 0xFF, 0xFF}, 2147483647},
        {{0x80, 0x00, 0x00, 0x00}, -2147483647 - 1},
        {{0x01, 0x02, 0x03, 0x04}, 0x01020304},
    };
    WorkingFolder dir;
    for (const Case& c : cases) {
        writeBytes("v.dat", c.bytes);
        ASSERT_TRUE(openData("v.dat"));
        EXPECT_EQ(getInt(), c.value);
        // getInt also returns -1 at the end of the file, so only this flag tells the stored FF FF
        // FF FF from a failed read.
        EXPECT_FALSE(readFailed());
        closeData();
    }
}

TEST(GetInt, AnUnfinishedValueYieldsMinusOneAndEndOfFile)
{
    WorkingFolder dir;
    writeBytes("v.dat", {0x00, 0x00, 0x01});
    ASSERT_TRUE(openData("v.dat"));
    EXPECT_EQ(getInt(), -1);
    EXPECT_TRUE(readFailed());
    closeData();
}

TEST(GetSeries, StoresOnlyWholeValuesUpToThirtyFive)
{
    struct Case {
        std::size_t bytes;
        int stored;
    };
    // 42 bytes are ten values and two bytes over, 139 are 34 values and three over; 150 would hold
    // 37 values but stop at 35.
    const Case cases[] = {{0, 0}, {3, 0}, {40, 10}, {42, 10}, {139, 34}, {140, 35}, {150, 35}};
    WorkingFolder dir;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(c.bytes);
        // Only the last byte of each four is set, so value i reads as i + 1: bytes 4 to 7 are 00
        // 00 00 02, the value 2.
        for (std::size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = k % 4 == 3 ? static_cast<std::uint8_t>(k / 4 + 1) : 0;
        writeBytes("s.dat", bytes);
        // No file here holds -7, and it differs from the -1 of a failed read, so an entry that was
        // written by mistake shows.
        seriesValues.fill(-7);
        EXPECT_EQ(getSeries("s.dat"), c.stored) << c.bytes << " bytes";
        EXPECT_EQ(seriesCount, c.stored);
        for (int i = 0; i < c.stored; ++i) EXPECT_EQ(seriesValues[i], i + 1);
        // Entries past the file's end keep what they held: no -1 is stored for the end.
        for (int i = c.stored; i < seriesLength; ++i) EXPECT_EQ(seriesValues[i], -7);
    }
}

TEST(GetSeries, AStoredMinusOneIsAValue)
{
    WorkingFolder dir;
    // The 7 after the -1 matters: a reader that took -1 for the end would stop at one value.
    writeValues("s.dat", {5, -1, 7});
    EXPECT_EQ(getSeries("s.dat"), 3);
    EXPECT_EQ(seriesValues[1], -1);
}

TEST(GetSeries, MissingOrUnreadableFilesYieldNothing)
{
    WorkingFolder dir;
    std::filesystem::create_directory("dir.dat");
    for (const char* name : {"missing.dat", "dir.dat"}) {
        // Loading a full series first leaves seriesCount at 35, so the zero below proves that the
        // failed read resets it.
        writeValues("full.dat", std::vector<std::int32_t>(35, 9));
        getSeries("full.dat");
        EXPECT_EQ(getSeries(name), 0) << name;
        EXPECT_EQ(seriesCount, 0);
        EXPECT_EQ(fileBeingRead, nullptr) << "the file is closed again";
    }
}

} // namespace
} // namespace hl
