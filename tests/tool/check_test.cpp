// check: the verdict on every file of a folder, and the scales values are judged against,
// as recorded and inflation-corrected.
#include "tool.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace tooltest {
namespace {

// The 44 series files in the order of the menus, then the 11 balance years.
const char* const seriesNames[] = {
    "inc_me", "incwif", "incwel", "inc_cb", "incdla", "inctot", "taxinc", "taxni4", "taxni1",
    "tax_cc", "taxwat", "taxtot", "fixmor", "fixend", "fixhse", "fixcon", "fixtot", "utelec",
    "utgas",  "utmai",  "utpho",  "uttv",   "uttot",  "elekwh", "gaskwh", "carpch", "cartax",
    "carins", "carpet", "carmai", "carpkg", "cartot", "sp_tax", "sp_fix", "sp_uti", "sp_car",
    "surp3",  "surp1",  "surp4",  "surp2",  "budsur", "buddeg", "pppy",   "pppd"};

// A folder of whole files, every value 0: every file fine.
void wholeFolder(const std::string& dir)
{
    // A series file is 35 values of 4 bytes, 140 in all. A balance file has a record of 8 bytes
    // for each day, a value for the husband and one for the wife. Zero lies inside each scale, so
    // a test that spoils one file gets just that file's verdict.
    makeFolder(dir);
    for (const char* name : seriesNames)
        writeFile(dir + "/" + name + ".dat", std::string(140, '\0'));
    for (int year = 1991; year <= 2001; ++year) {
        // Division by 4 is enough from 1991 to 2001, as 2000 is a leap year too. So 1992, 1996 and
        // 2000 get 366 records, 2928 bytes, and the others 365 records, 2920 bytes.
        bool leap = year % 4 == 0;
        writeFile(dir + "/sav" + std::to_string(year) + ".dat",
                  std::string((leap ? 366 : 365) * 8, '\0'));
    }
}

// Splits at newlines without an empty piece after a final one: "a\nb\n" gives a and b, and so does
// "a\nb". Empty text gives no lines, so back() must not be called on its result.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        // Needed to end the loop: npos + 1 wraps to 0 and would start again from the front.
        if (end == std::string::npos) break;
    }
    return out;
}

// Gives the verdict alone, without the file name and ": ". A file that is not listed yields a text
// that matches no expected verdict, so the comparison fails with a readable message.
std::string lineOf(const std::string& out, const std::string& file)
{
    for (const std::string& l : lines(out))
        if (l.rfind(file + ": ", 0) == 0) return l.substr(file.size() + 2);
    return "(no line)";
}

TEST(Check, WholeFolderIsFine)
{
    ScratchFolder s;
    wholeFolder(s.path("data"));
    Outcome r = runTool({"check", s.path("data")});
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> l = lines(r.out);
    // 44 series, 11 balance years and the summary. ASSERT stops the test here on another count,
    // before the indexing below could run past the end.
    ASSERT_EQ(l.size(), 56u);
    for (std::size_t i = 0; i < 44; ++i)
        EXPECT_EQ(l[i], std::string(seriesNames[i]) + ".dat: fine");
    // The balance years follow the series, so sav1991.dat is at index 44 and sav2001.dat at 54.
    for (int m = 0; m < 11; ++m)
        EXPECT_EQ(l[44 + m], "sav" + std::to_string(1991 + m) + ".dat: fine");
    EXPECT_EQ(l[55], "55 files: 55 fine, 0 missing, 0 unreadable, 0 short, 0 longer than read, "
                     "0 outside the scale");
    EXPECT_EQ(r.err, "");
}

// Spoils 11 of the 55 files, each in one way, and leaves 44 fine: one is missing, three are not
// regular files, three are short, three are too long and one is outside its scale. The summary at
// the end must give these same counts, so a fault added here changes it too.
TEST(Check, FolderWithFaults)
{
    ScratchFolder s;
    std::string d = s.path("data");
    wholeFolder(d);
    std::filesystem::remove(d + "/taxinc.dat");
    // 42 bytes are 10 values of 4 and 2 bytes over; the 146 of the next file are 36 values and 2
    // bytes.
    writeFile(d + "/fixmor.dat", std::string(42, '\0'));
    writeFile(d + "/uttv.dat", std::string(146, '\0'));
    std::filesystem::remove(d + "/carpkg.dat");
    makeFolder(d + "/carpkg.dat");
    // Neither a FIFO without a writer nor an endless device may hold the check up.
    std::filesystem::remove(d + "/carins.dat");
    ASSERT_EQ(mkfifo((d + "/carins.dat").c_str(), 0600), 0);
    std::filesystem::remove(d + "/sav1993.dat");
    std::filesystem::create_symlink("/dev/zero", d + "/sav1993.dat");
    // Five values and 120 zero bytes make the full 140, so the length is right and only the scale
    // is at fault. The fifth value is that of 1970: 502500 hundredths, or 5025.00 kWh.
    writeFile(d + "/elekwh.dat", bigEndian({0, 0, 0, 0, 502500}) + std::string(120, '\0'));
    // Half a record over: 200 records of 8 bytes and one value of 4.
    writeFile(d + "/sav1995.dat", std::string(200 * 8 + 4, '\0'));
    // One record too many for a leap year. The next line does the same for a common year, where
    // 366 is already too long.
    writeFile(d + "/sav1996.dat", std::string(367 * 8, '\0'));
    writeFile(d + "/sav1997.dat", std::string(366 * 8, '\0'));
    // 365 records are one too few for 2000, which pins it as a leap year although it ends a
    // century.
    writeFile(d + "/sav2000.dat", std::string(365 * 8, '\0'));
    Outcome r = runTool({"check", d});
    // A missing, unreadable or short file makes the status 1; OnlyLongerOrOutsideStillPasses shows
    // that the two other faults alone do not.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lineOf(r.out, "taxinc.dat"), "missing");
    EXPECT_EQ(lineOf(r.out, "fixmor.dat"),
              "short: 10 of 35 values, and 2 bytes of an unfinished value");
    EXPECT_EQ(lineOf(r.out, "uttv.dat"),
              "longer than read: 36 values and 2 bytes, of which 35 are read");
    EXPECT_EQ(lineOf(r.out, "carpkg.dat"), "not a regular file");
    EXPECT_EQ(lineOf(r.out, "carins.dat"), "not a regular file");
    EXPECT_EQ(lineOf(r.out, "sav1993.dat"), "not a regular file");
    EXPECT_EQ(lineOf(r.out, "elekwh.dat"), "outside the scale in 1 year, first 1970 at 5025.00 kWh "
                                           "(electricity consumption shows 0 to 5 MWh)");
    EXPECT_EQ(lineOf(r.out, "sav1995.dat"),
              "short: 200 of 365 records, and 4 bytes of an unfinished record");
    EXPECT_EQ(lineOf(r.out, "sav1996.dat"), "longer than read: 367 records, of which 366 are read");
    EXPECT_EQ(lineOf(r.out, "sav1997.dat"), "longer than read: 366 records, of which 365 are read");
    EXPECT_EQ(lineOf(r.out, "sav2000.dat"), "short: 365 of 366 records");
    EXPECT_EQ(lineOf(r.out, "inc_me.dat"), "fine");
    EXPECT_EQ(lines(r.out).back(),
              "55 files: 44 fine, 1 missing, 3 unreadable, 3 short, 3 longer than read, "
              "1 outside the scale");
}

// Surplus bytes and values off the scale are reported, but the status stays 0.
TEST(Check, OnlyLongerOrOutsideStillPasses)
{
    ScratchFolder s;
    wholeFolder(s.path("data"));
    // 144 bytes are 36 whole values, so the message has no leftover bytes to mention.
    writeFile(s.path("data/uttv.dat"), std::string(144, '\0'));
    // The file holds -50.00 in 35 years but the verdict counts 34, because the value of 2000 is
    // not judged. The year named is the first one outside, 1966.
    writeFile(s.path("data/taxtot.dat"), bigEndian(std::vector<std::int32_t>(35, -5000)));
    Outcome r = runTool({"check", s.path("data")});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(lineOf(r.out, "uttv.dat"), "longer than read: 36 values, of which 35 are read");
    EXPECT_EQ(lineOf(r.out, "taxtot.dat"), "outside the scale in 34 years, first 1966 at -50.00 as "
                                           "recorded (Taxation shows 0k to 10k)");
}

// Ties the sample to the scales: its 2001 file stops after 200 days, on 19 July, and is the only
// one not fine. The import must pass first, or there would be nothing to check.
TEST(Check, SampleHouseholdIsInsideEveryScale)
{
    ScratchFolder s;
    ASSERT_EQ(runTool({"import", HL_SAMPLE, s.path("data")}).status, 0);
    Outcome r = runTool({"check", s.path("data")});
    EXPECT_EQ(r.status, 1) << "2001 ends in July";
    EXPECT_EQ(lineOf(r.out, "sav2001.dat"), "short: 200 of 365 records");
    EXPECT_EQ(lines(r.out).back(),
              "55 files: 54 fine, 0 missing, 0 unreadable, 1 short, 0 longer than read, "
              "0 outside the scale");
}

// One value put into an otherwise zero series. The verdict is the text after "FILE: " in the
// output, and the year must be from 1966 to 2000, as it becomes an index.
struct SeriesValue {
    const char* file;
    int year;
    std::int32_t hundredths;
    const char* verdict;
};

// Leaves out the verdict, which the failed comparison prints anyway.
void PrintTo(const SeriesValue& c, std::ostream* os)
{
    *os << c.file << " " << c.year << " " << c.hundredths;
}

// Levels are the value over the hundredths one pixel stands for, truncated toward zero,
// after the year's factor in the inflation-corrected view (1966: 11.06377835626627,
// 1999: 1.0176329741747905).
const SeriesValue seriesValues[] = {
    {"elekwh", 1970, 502499, "fine"}, // 200 levels of 25 kWh
    {"elekwh", 1970, 502500,
     "outside the scale in 1 year, first 1970 at 5025.00 kWh "
     "(electricity consumption shows 0 to 5 MWh)"},
    {"elekwh", 1970, -2499, "fine"},
    {"elekwh", 1970, -2500,
     "outside the scale in 1 year, first 1970 at -25.00 kWh "
     "(electricity consumption shows 0 to 5 MWh)"},
    {"gaskwh", 1980, 5024999, "fine"},
    {"gaskwh", 1980, 5025000,
     "outside the scale in 1 year, first 1980 at 50250.00 kWh "
     "(gas consumption shows 0 to 50 MWh)"},
    // 4000.00 of 1966 is 44255.11 of 2000, level 177 where Income's top is 160.
    {"inc_me", 1966, 400000,
     "outside the scale in 1 year, first 1966 at 44255.11 inflation-corrected "
     "(Income shows -10k to +40k)"},
    {"inc_me", 1966, 300000, "fine"},
    {"inc_me", 1999, -1007000, "fine"}, // -10247.56 of 2000, level -40
    {"inc_me", 1999, -1010000,
     "outside the scale in 1 year, first 1999 at -10278.09 inflation-corrected "
     "(Income shows -10k to +40k)"},
    {"inc_me", 2000, 2000000000, "fine"}, // the year 2000 is never drawn
    {"sp_car", 1999, 4024999,
     "outside the scale in 1 year, first 1999 at 40959.71 inflation-corrected "
     "(Summary shows -10k to +40k)"},
    {"inctot", 1985, 2300000,
     "outside the scale in 1 year, first 1985 at 42331.12 inflation-corrected "
     "(Income shows -10k to +40k)"},
    {"taxinc", 1966, -1, "fine"}, // level 0
    {"taxinc", 1999, -5000,
     "outside the scale in 1 year, first 1999 at -50.00 as recorded "
     "(Taxation shows 0k to 10k)"},
    {"fixtot", 1999, 493700, "fine"}, // 5024.05 of 2000, level 200
    {"fixtot", 1999, 493800,
     "outside the scale in 1 year, first 1999 at 5025.07 inflation-corrected "
     "(House shows 0k to 5k)"},
    {"uttot", 1966, 22700, "fine"}, // 2511.47 of 2000, level 200
    {"uttot", 1966, 22710,
     "outside the scale in 1 year, first 1966 at 2512.58 inflation-corrected "
     "(Utilities shows 0.0k to 2.5k)"},
    {"cartot", 1999, 2468000, "fine"}, // 25115.18 of 2000, level 200
    {"cartot", 1999, 2480000,
     "outside the scale in 1 year, first 1999 at 25237.29 inflation-corrected "
     "(Car shows 0k to 25k)"},
    {"pppd", 1999, 3955, "fine"}, // 40.24 of 2000, level 160
    {"pppd", 1999, 3956,
     "outside the scale in 1 year, first 1999 at 40.25 inflation-corrected "
     "(Analysis per day shows -10 to +40)"},
    {"pppy", 1999, 3956, "fine"},
    {"surp3", 1999, -2970000, "fine"}, // -30223.69 of 2000, level -120
    {"surp3", 1999, -2980000,
     "outside the scale in 1 year, first 1999 at -30325.46 inflation-corrected "
     "(Analysis shows -30k to +20k)"},
    {"surp3", 1999, 1989000, "fine"}, // 20240.71 of 2000, level 80
    {"surp3", 1999, 2025000,
     "outside the scale in 1 year, first 1999 at 20250.00 as recorded "
     "(Analysis shows -30k to +20k)"},
};

class SeriesScaleTest : public ::testing::TestWithParam<SeriesValue> {};

// A value is judged both as recorded and inflation-corrected, and one view outside is enough.
// cartot in 1999 with 2480000 shows it: at 12500 hundredths a level the recorded value is level
// 198 and fits, but times 1.01763 it is 2523729, level 201, past the top at 200. The verdict then
// names the corrected view and amount.
TEST_P(SeriesScaleTest, Verdict)
{
    const SeriesValue& c = GetParam();
    ScratchFolder s;
    wholeFolder(s.path("data"));
    std::vector<std::int32_t> v(35, 0);
    // 1966 is index 0 and 2000 is index 34, the last of the 35.
    v[c.year - 1966] = c.hundredths;
    writeFile(s.path("data/" + std::string(c.file) + ".dat"), bigEndian(v));
    Outcome r = runTool({"check", s.path("data")});
    // Holds for the cases outside the scale as well, since that fault alone does not fail a check.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lineOf(r.out, std::string(c.file) + ".dat"), c.verdict);
}

INSTANTIATE_TEST_SUITE_P(Values, SeriesScaleTest, ::testing::ValuesIn(seriesValues));

// The two values of 1 January in an otherwise zero year. The sum can be outside while both parts
// fit: 400000 and 102500 are levels 160 and 41, together 201, one past the top. The correction can
// do the same: 390200 in 1991 is level 156 as recorded, but 502538 once corrected, level 201.
struct BalanceDay {
    int year;
    std::int32_t husband, wife;
    const char* verdict;
};

void PrintTo(const BalanceDay& c, std::ostream* os)
{
    *os << c.year << " " << c.husband << " " << c.wife;
}

// Each trace is drawn from level -5 to 200 of 2500 cents; the sum trace adds the two
// truncated levels. 1991 takes the factor 1.2879004329004329; 2001 takes 1.0.
const BalanceDay balanceDays[] = {
    {2001, -14999, 0, "fine"},
    {2001, -15000, 0,
     "outside the scale on 1 day, first 2001-01-01: husband at -150.00 as recorded "
     "(the Balances page shows -125 to +5000)"},
    {2001, 0, 502499, "fine"},
    {2001, 0, 502500,
     "outside the scale on 1 day, first 2001-01-01: wife at 5025.00 as recorded "
     "(the Balances page shows -125 to +5000)"},
    {2001, 400000, 102499, "fine"}, // levels 160 and 40
    {2001, 400000, 102500,
     "outside the scale on 1 day, first 2001-01-01: sum at 5025.00 as recorded "
     "(the Balances page shows -125 to +5000)"},
    {2001, -7500, -7499, "fine"}, // levels -3 and -2
    {2001, -7500, -7500,
     "outside the scale on 1 day, first 2001-01-01: sum at -150.00 as recorded "
     "(the Balances page shows -125 to +5000)"},
    {1991, 390000, 0, "fine"}, // 5022.81 corrected, level 200
    {1991, 390200, 0,
     "outside the scale on 1 day, first 1991-01-01: husband at 5025.38 inflation-corrected "
     "(the Balances page shows -125 to +5000)"},
    {1991, -11600, 0, "fine"}, // -149.39 corrected, level -5
    {1991, -11700, 0,
     "outside the scale on 1 day, first 1991-01-01: husband at -150.68 inflation-corrected "
     "(the Balances page shows -125 to +5000)"},
};

class BalanceScaleTest : public ::testing::TestWithParam<BalanceDay> {};

TEST_P(BalanceScaleTest, Verdict)
{
    const BalanceDay& c = GetParam();
    ScratchFolder s;
    wholeFolder(s.path("data"));
    std::string name = "sav" + std::to_string(c.year) + ".dat";
    // Room for 365 records, so the cases must use common years; a leap year's file would be judged
    // short.
    std::vector<std::int32_t> v(365 * 2, 0);
    // The husband's value comes first in each record, then the wife's, and the first record is 1
    // January.
    v[0] = c.husband;
    v[1] = c.wife;
    writeFile(s.path("data/" + name), bigEndian(v));
    Outcome r = runTool({"check", s.path("data")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lineOf(r.out, name), c.verdict);
}

INSTANTIATE_TEST_SUITE_P(Days, BalanceScaleTest, ::testing::ValuesIn(balanceDays));

// A folder that is not there gives status 2 and an error, not 55 missing files with status 1.
TEST(Check, NoFolder)
{
    ScratchFolder s;
    Outcome r = runTool({"check", s.path("nowhere")});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, s.path("nowhere") + ": no such folder\n");
    EXPECT_EQ(r.out, "");
}

} // namespace
} // namespace tooltest
