// What reaches the window's title from a workbook's name or the data tool's refusal: C1
// controls, controls of text direction and line breaks never pass, a newline in the name is a
// space that leaves the rest of the line in place, and the bound of 512 bytes counts the bytes
// the title is given, U+FFFD included.
#include "live_checks.h"
#include "support/files.h"
#include "support/scratch.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {
namespace fs = std::filesystem;

const std::string titled = "Hearthledger by Quorvane \xE2\x80\x94 ";
const std::string noCache = ": cannot make its folder in the cache (Not a directory)";

class TitleTest : public ::testing::Test {
  protected:
    TitleTest() : cache("hearthledger-cache"), work("hearthledger-title")
    {
        ::setenv("XDG_CACHE_HOME", cache.root().c_str(), 1);
    }

    // The viewer on the workbook of that name, in the work folder.
    screen::Session& start(const std::string& book)
    {
        session = std::make_unique<screen::Session>(
            screen::SessionOptions().runningIn(work.root()).withArguments({book}));
        session->start();
        return *session;
    }

    // The cache's folder made impossible (a file where it goes), so that the viewer itself
    // says the name in the title.
    void blockCache() { hl::test::writeFile(cache.path("hearthledger"), ""); }

    hl::test::ScratchFolder cache, work;
    std::unique_ptr<screen::Session> session;
};

// An attacker who can name a file the user opens: a name with a C1 CSI, a right-to-left
// override, an isolate, a right-to-left mark and a newline.
TEST_F(TitleTest, ControlsInANameNeverReachTheTitle)
{
    blockCache();
    const std::string name = "a\xC2\x9B"
                             "b\xE2\x80\xAE"
                             "c\xE2\x81\xA6"
                             "d\xE2\x80\x8F"
                             "e\xE2\x80\xA8"
                             "f\nnew.ods";
    hl::test::writeFile(work.path(name), "x");
    start(name);
    const std::string expected = titled + "a bcde f new.ods" + noCache;
    EXPECT_EQ(screen::awaitTitle(*session, [&](const std::string& t) { return t == expected; }),
              expected);
}

// 250 bytes that are no UTF-8 become 750 bytes of U+FFFD: the title stops at 512 bytes, at a
// whole character.
TEST_F(TitleTest, TheBoundCountsTheReplacementCharacters)
{
    blockCache();
    const std::string name(250, '\xFF');
    hl::test::writeFile(work.path(name), "x");
    start(name);
    std::string expected = titled; // 29 bytes, then 161 characters of 3 bytes
    for (int i = 0; i < 161; ++i) expected += "\xEF\xBF\xBD";
    ASSERT_EQ(expected.size(), 512u);
    EXPECT_EQ(screen::awaitTitle(*session, [&](const std::string& t) { return t == expected; }),
              expected);
}

// The data tool refuses a damaged workbook whose name holds a newline: the title keeps the
// whole refusal on one line, not the part of the name after the newline.
TEST_F(TitleTest, ANewlineInTheNameOfARefusedWorkbookIsASpace)
{
    hl::test::writeFile(work.path("cut\nnew.ods"), "PK\x03\x04 cut short");
    start("cut\nnew.ods");
    const std::string end = ": a truncated or damaged zip file, not a workbook";
    const std::string title = screen::awaitTitle(
        *session, [&](const std::string& t) { return t.size() > titled.size() + end.size(); });
    EXPECT_TRUE(title.starts_with(titled + "cut")) << title;
    EXPECT_TRUE(title.ends_with(end)) << title;
    EXPECT_EQ(title.find('\n'), title.npos) << title;
}

} // namespace
