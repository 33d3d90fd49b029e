// An import's set is the folder's whole set: a source the workbook (or the CSV folder) no
// longer holds takes its data file away with the set, and nothing but the catalogue's data
// files and the source record is ever taken away.
#include "tool.h"

#include "support/workbooks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tooltest {
namespace {
namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

struct Sheet {
    std::string name;
    std::vector<std::vector<std::string>> rows; // a text of digits is a number
};

const Sheet series{"series", {{"year", "inc_me"}, {"1966", "1"}}};
const std::vector<std::vector<std::string>> year1995{{"date", "husband", "wife"},
                                                     {"1995-01-01", "1", "2"}};

bool isNumber(const std::string& v) { return v.find_first_not_of("0123456789") == v.npos; }

// The sheets as an XLSX workbook: numbers as number cells, the rest as inline strings.
void writeXlsx(const std::string& path, const std::vector<Sheet>& sheets)
{
    std::vector<hl::test::XlsxSheet> parts;
    for (const Sheet& sheet : sheets) {
        std::string rows;
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            rows += "<row r=\"" + std::to_string(r + 1) + "\">";
            for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                const std::string& v = sheet.rows[r][c];
                std::string ref(1, static_cast<char>('A' + c));
                ref += std::to_string(r + 1);
                if (isNumber(v))
                    rows.append("<c r=\"").append(ref).append("\"><v>").append(v).append(
                        "</v></c>");
                else
                    rows.append("<c r=\"")
                        .append(ref)
                        .append("\" t=\"inlineStr\"><is><t>")
                        .append(v)
                        .append("</t></is></c>");
            }
            rows += "</row>";
        }
        parts.push_back({sheet.name, rows});
    }
    hl::test::makeXlsxSheets(path, parts);
}

// The sheets as a folder of CSV files, NAME.csv each.
void writeCsv(const std::string& dir, const std::vector<Sheet>& sheets)
{
    fs::remove_all(dir);
    makeFolder(dir);
    for (const Sheet& sheet : sheets) {
        std::string text;
        for (const auto& row : sheet.rows) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (c) text += ',';
                text += row[c];
            }
            text += '\n';
        }
        writeFile(dir + "/" + sheet.name + ".csv", text);
    }
}

std::string writeSources(bool workbook, const ScratchFolder& s, const std::vector<Sheet>& sheets)
{
    const std::string src = s.path(workbook ? "household.xlsx" : "household");
    if (workbook)
        writeXlsx(src, sheets);
    else
        writeCsv(src, sheets);
    return src;
}

// What the household keeps in its data folder beside the data files: never taken away.
const Files keptFiles{{"notes.txt", "mine"},
                      {"series.csv", "a source, not a data file"},
                      {"sav1995.dat.bak", "a copy of mine"},
                      {".sav1995.dat.swp", "an editor's"}};

TEST(WholeSet, ASourceNoLongerHeldTakesItsDataFileAway)
{
    for (bool workbook : {true, false}) {
        SCOPED_TRACE(workbook ? "workbook" : "CSV folder");
        ScratchFolder s;
        const std::string data = s.path("data");
        makeFolder(data);
        for (const auto& [name, bytes] : keptFiles) writeFile(data + "/" + name, bytes);
        makeFolder(data + "/sav1996.dat"); // a folder of the user's, with a data file's name
        writeFile(data + "/sav1996.dat/inside", "mine");

        std::string src = writeSources(workbook, s, {series, {"balances-1995", year1995}});
        Outcome first = runTool({"import", src, data});
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_TRUE(fs::exists(data + "/sav1995.dat"));

        // The sheet renamed: a near miss, left alone, so that the year is no longer a source.
        src = writeSources(workbook, s, {series, {"Balance 1995", year1995}});
        Outcome r = runTool({"import", src, data});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("'Balance 1995" + std::string(workbook ? "'" : ".csv'") +
                             " (closest to balances-1995"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, data + ": 1 data files written\n" + data +
                             ": removed, as the sources no longer make them: sav1995.dat\n");
        Files want = keptFiles;
        want["inc_me.dat"] = bigEndian({100});
        want["sav1996.dat"] = "";
        EXPECT_EQ(contents(data), want);
        EXPECT_EQ(contents(data + "/sav1996.dat"), (Files{{"inside", "mine"}}));
        EXPECT_EQ(fs::exists(data + "/.hearthledger-source"), workbook)
            << "a workbook's import records it; one from CSV sources takes the record away";

        // The same set again takes nothing more away, and says nothing of it.
        r = runTool({"import", src, data});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, data + ": 1 data files written\n");
        EXPECT_EQ(contents(data), want);
    }
}

// A refused import takes nothing away: the set is written whole or not at all.
TEST(WholeSet, ARefusedImportTakesNothingAway)
{
    ScratchFolder s;
    const std::string data = s.path("data");
    std::string src = writeSources(true, s, {series, {"balances-1995", year1995}});
    ASSERT_EQ(runTool({"import", src, data}).status, 0);
    const auto before = snapshot(data);
    src = writeSources(true, s, {{"series", {{"year", "inc_me"}, {"1966", "abc"}}}});
    Outcome r = runTool({"import", src, data});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(snapshot(data), before);
}

// --cache, the viewer's import into its own cache folder, writes the same set the same way
// (its journal and its set lock), only unsynced, its source record naming the boot it ran in:
// in any place among the options, and a whole set still, taking away what the sources no
// longer make.
TEST(WholeSet, CacheImportWritesTheSameSet)
{
    ScratchFolder s;
    const std::string src = writeSources(true, s, {series, {"balances-1995", year1995}});
    ASSERT_EQ(runTool({"import", src, s.path("synced")}).status, 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import", "--cache", src, s.path("cache")},
          {"import", "--dates", "dmy", "--cache", src, s.path("cache")}}) {
        Outcome r = runTool(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, s.path("cache") + ": 2 data files written\n");
        EXPECT_EQ(contents(s.path("cache")), contents(s.path("synced")));
        EXPECT_TRUE(fs::exists(s.path("cache/.hearthledger-set.lock")));
        EXPECT_EQ(readFile(s.path("cache/.hearthledger-source")),
                  readFile(s.path("synced/.hearthledger-source")) + "boot " +
                      readFile("/proc/sys/kernel/random/boot_id"));
    }
    const std::string without = writeSources(true, s, {series});
    Outcome r = runTool({"import", "--cache", without, s.path("cache")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(contents(s.path("cache")),
              (Files{{"inc_me.dat", readFile(s.path("synced/inc_me.dat"))}}));
    EXPECT_EQ(runTool({"import", "--cache=yes", src, s.path("cache")}).status, 2)
        << "--cache takes no value";
}

} // namespace
} // namespace tooltest
