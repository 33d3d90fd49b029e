// Data files that are no regular files: a FIFO nobody writes, a link to an endless device, a
// folder. Each is drawn as a missing file, the first frame comes (a blocking open would never
// let it), and the close request still ends the viewer. A link to a regular file is that file.
#include "household.h"
#include "series_checks.h"

#include <X11/keysym.h>

#include <string>

namespace {

using screen::Folder;

struct StrangeFile {
    const char* name;
    void (*make)(Folder& folder, const std::string& file);
};

void PrintTo(const StrangeFile& file, std::ostream* out) { *out << file.name; }

// Each case turns the file of that name into something other than a regular file.
const auto strangeFiles = ::testing::Values(
    StrangeFile{"FifoWithNoWriter", [](Folder& f, const std::string& file) { f.makeFifo(file); }},
    StrangeFile{"LinkToDevZero",
                [](Folder& f, const std::string& file) { f.makeLink(file, "/dev/zero"); }},
    StrangeFile{"Folder", [](Folder& f, const std::string& file) { f.makeDirectory(file); }});

void expectCloseRequestEnds(screen::Session& session)
{
    session.send(xdrive::closeRequest(screen::server()));
    auto status = session.waitExit();
    ASSERT_TRUE(status) << "still running after the close request";
    EXPECT_EQ(status->describe(), "exit status 0");
}

// sav1991.dat, read for the first frame.
class StrangeYearFile : public screen::HouseholdTest,
                        public ::testing::WithParamInterface<StrangeFile> {};

TEST_P(StrangeYearFile, IsDrawnAsAMissingFileAndTheWindowCloses)
{
    GetParam().make(folder(), screen::balanceFile(screen::firstYear));
    start();
    screen::BalancesView missing{.file = {}};
    EXPECT_TRUE(showsPage(missing));
    expose();
    EXPECT_TRUE(showsPage(missing));
    expectCloseRequestEnds(*this);
}

INSTANTIATE_TEST_SUITE_P(Files, StrangeYearFile, strangeFiles, screen::CaseName());

using YearFileLink = screen::HouseholdTest;

TEST_F(YearFileLink, ToARegularFileIsReadAsThatFile)
{
    const screen::Records kept = screen::householdYear(1997);
    folder().writeBytes("kept.bin", screen::recordBytes(kept));
    folder().makeLink(screen::balanceFile(screen::firstYear), "kept.bin");
    start();
    EXPECT_TRUE(showsPage({.file = kept}));
}

// inc_me.dat, read when the Income page is drawn.
constexpr int incomeTab = 1;
std::string incomeFile() { return std::string(series::item(incomeTab, 0).file); }

class StrangeSeriesFile : public series::SeriesTest,
                          public ::testing::WithParamInterface<StrangeFile> {
  protected:
    void SetUp() override
    {
        series::writeDefaultFiles(folder());
        GetParam().make(folder(), incomeFile());
        start();
    }
};

TEST_P(StrangeSeriesFile, IsDrawnAsAMissingFileAndTheWindowCloses)
{
    ASSERT_EQ(series::seriesIn(folder()).count(incomeFile()), 0u);
    series::expectPage(drawWindow(incomeTab), page(series::View::fresh(incomeTab)));
    expectCloseRequestEnds(*this);
}

INSTANTIATE_TEST_SUITE_P(Files, StrangeSeriesFile, strangeFiles, screen::CaseName());

} // namespace
