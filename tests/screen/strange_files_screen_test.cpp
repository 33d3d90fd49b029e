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
const auto strange_files = ::testing::Values(
    StrangeFile{"FifoWithNoWriter", [](Folder& f, const std::string& file) { f.make_fifo(file); }},
    StrangeFile{"LinkToDevZero",
                [](Folder& f, const std::string& file) { f.make_link(file, "/dev/zero"); }},
    StrangeFile{"Folder", [](Folder& f, const std::string& file) { f.make_directory(file); }});

void expect_close_request_ends(screen::Session& session)
{
    session.send(xdrive::close_request(screen::server()));
    auto status = session.wait_exit();
    ASSERT_TRUE(status) << "still running after the close request";
    EXPECT_EQ(status->describe(), "exit status 0");
}

// sav1991.dat, read for the first frame.
class StrangeYearFile : public screen::HouseholdTest,
                        public ::testing::WithParamInterface<StrangeFile> {};

TEST_P(StrangeYearFile, IsDrawnAsAMissingFileAndTheWindowCloses)
{
    GetParam().make(folder(), screen::balanceFile(screen::first_year));
    start();
    screen::BalancesView missing{.file = {}};
    EXPECT_TRUE(shows_page(missing));
    expose();
    EXPECT_TRUE(shows_page(missing));
    expect_close_request_ends(*this);
}

INSTANTIATE_TEST_SUITE_P(Files, StrangeYearFile, strange_files, screen::CaseName());

using YearFileLink = screen::HouseholdTest;

TEST_F(YearFileLink, ToARegularFileIsReadAsThatFile)
{
    const screen::Records kept = screen::household_year(1997);
    folder().write_bytes("kept.bin", screen::recordBytes(kept));
    folder().make_link(screen::balanceFile(screen::first_year), "kept.bin");
    start();
    EXPECT_TRUE(shows_page({.file = kept}));
}

// inc_me.dat, read when the Income page is drawn.
constexpr int income_tab = 1;
std::string income_file() { return std::string(series::item(income_tab, 0).file); }

class StrangeSeriesFile : public series::SeriesTest,
                          public ::testing::WithParamInterface<StrangeFile> {
  protected:
    void SetUp() override
    {
        series::write_default_files(folder());
        GetParam().make(folder(), income_file());
        start();
    }
};

TEST_P(StrangeSeriesFile, IsDrawnAsAMissingFileAndTheWindowCloses)
{
    ASSERT_EQ(series::series_in(folder()).count(income_file()), 0u);
    series::expect_page(show_tab(income_tab), page(series::View::fresh(income_tab)));
    expect_close_request_ends(*this);
}

INSTANTIATE_TEST_SUITE_P(Files, StrangeSeriesFile, strange_files, screen::CaseName());

} // namespace
