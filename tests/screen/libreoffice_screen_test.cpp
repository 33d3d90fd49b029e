// The workbook shown live while LibreOffice itself edits and saves it, through UNO on a private
// profile (libreoffice_saves.py beside this file, one soffice for the whole program): a sheet
// renamed to a near miss, six saves followed by two windows on the one workbook, refused saves;
// and a rewrite in place written slowly, as a spreadsheet library writes a large workbook.
// What each page must show comes from the page model; each title from the names given.
#include "balances_page.h"
#include "live_books.h"
#include "live_checks.h"
#include "session.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace screen;
namespace fs = std::filesystem;

const std::string usualTitle = "Hearthledger by Quorvane";
const std::string followed = usualTitle + " \xE2\x80\x94 household.ods";
// What the title says of an import still running after half a second, as on a loaded machine.
const std::string importing = followed + ": importing\xE2\x80\xA6";

// The title of a window following the workbook through a good save.
bool followedThroughSave(const std::string& title)
{
    return title == followed || title == importing;
}

// LibreOffice, editing one workbook at a time, for every test of the program.
class LibreOffice {
  public:
    LibreOffice() : profile_("hearthledger-office")
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) xdrive::failErrno("cannot make a pipe");
        commands_ = fds[1];
        xdrive::SpawnPlan plan;
        plan.argv = {"/usr/bin/python3", HL_LIBREOFFICE_SAVES, std::to_string(fds[0]),
                     profile_.path("profile")};
        plan.keepFd = fds[0];
        plan.stdoutPath = xdrive::tempFile("office-out");
        plan.stderrPath = xdrive::tempFile("office-err");
        answers_ = plan.stdoutPath;
        errors_ = plan.stderrPath;
        program_ = std::make_unique<xdrive::Child>(plan);
        ::close(fds[0]);
        first_ = answer(xdrive::milliseconds(120000));
    }
    ~LibreOffice()
    {
        ::close(commands_); // the end of the commands ends soffice
        if (!program_->wait(xdrive::milliseconds(30000))) program_->stop(SIGTERM);
        fs::remove(answers_);
        fs::remove(errors_);
    }
    LibreOffice(const LibreOffice&) = delete;
    LibreOffice& operator=(const LibreOffice&) = delete;

    // "ready", or why not.
    [[nodiscard]] const std::string& first() const { return first_; }
    [[nodiscard]] std::string errors() const { return xdrive::readFile(errors_); }

    // Sends the command, its words joined by tabs, and waits for its answer.
    std::string operator()(const std::vector<std::string>& words)
    {
        std::string line;
        for (const std::string& word : words) line += (line.empty() ? "" : "\t") + word;
        line += '\n';
        if (::write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "failed: cannot send the command";
        return answer(xdrive::milliseconds(60000));
    }

  private:
    // The next line of the program's answers.
    std::string answer(xdrive::milliseconds timeout)
    {
        xdrive::Deadline deadline(timeout);
        for (;;) {
            const bool ended = !program_->running(); // before the last look at its answers
            std::istringstream lines(xdrive::readFile(answers_));
            std::string line;
            for (std::size_t n = 0; std::getline(lines, line) && lines.good(); ++n)
                if (n == seen_) {
                    ++seen_;
                    return line;
                }
            if (deadline.passed()) return "failed: no answer in time";
            if (ended) return "failed: the program ended: " + errors();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    hl::test::ScratchFolder profile_;
    int commands_ = -1;
    std::string answers_, errors_;
    std::unique_ptr<xdrive::Child> program_;
    std::size_t seen_ = 0;
    std::string first_;
};

class LiveInLibreOffice : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { office = std::make_unique<LibreOffice>(); }
    static void TearDownTestSuite() { office.reset(); }

    LiveInLibreOffice() : cache("hearthledger-cache"), work("hearthledger-office-book")
    {
        ::setenv("XDG_CACHE_HOME", cache.root().c_str(), 1);
    }
    void SetUp() override
    {
        if (office->first().starts_with("skipped")) GTEST_SKIP() << office->first();
        ASSERT_EQ(office->first(), "ready") << office->errors();
    }
    void TearDown() override { (*office)({"close"}); }

    [[nodiscard]] fs::path book() const { return work.path("household.ods"); }

    // A viewer on the workbook, whose title names it once its first import is in.
    std::unique_ptr<Session> viewer()
    {
        auto session = std::make_unique<Session>(
            SessionOptions().runningIn(work.root()).withArguments({"household.ods"}));
        session->start();
        EXPECT_EQ(awaitTitle(*session, [](const std::string& t) { return t == followed; }),
                  followed);
        return session;
    }

    // Waits for the window to show the page; each title seen meanwhile goes to titles.
    static bool awaitPage(Session& session, const Expected& page,
                          std::vector<std::string>* titles = nullptr)
    {
        xdrive::Deadline deadline(xdrive::milliseconds(30000));
        while (!looksLike(server(), session.grab(), page) && !deadline.passed()) {
            if (titles) titles->push_back(windowTitle(session));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return looksLike(server(), session.settle(), page);
    }

    static inline std::unique_ptr<LibreOffice> office;
    hl::test::ScratchFolder cache, work;
};

std::string amountOf(std::int32_t hundredths) { return std::to_string(hundredths / 100.0); }

// Renamed in LibreOffice, balances-1995 is no longer imported: the note that the sheet comes
// close to it stands in the title, and the year's page is drawn from no figures, not from the
// old ones left behind.
TEST_F(LiveInLibreOffice, ASheetRenamedToANearMissIsNotedAndItsYearNoLongerDrawn)
{
    BookFigures figures = householdA();
    figures.balances[1995] = {250000, 90000};
    writeOdsBook(book(), figures);
    const auto session = viewer();
    const Point year = yearClick(1995);
    session->click(year.x, year.y);
    const BalancesView page{.year = 1995, .yearLit = 1995, .file = recordsOf(figures, 1995)};
    ASSERT_TRUE(awaitPage(*session, balancesPage(page)));

    ASSERT_EQ((*office)({"open", book().string()}), "ok");
    ASSERT_EQ((*office)({"rename", "balances-1995", "Balance 1995"}), "ok");
    ASSERT_EQ((*office)({"store"}), "ok");
    const std::string note = ": sheets left alone: 'Balance 1995' (closest to balances-1995, "
                             "which no sheet holds)";
    EXPECT_EQ(awaitTitle(*session, [&](const std::string& t) { return t == followed + note; }),
              followed + note);
    BalancesView none = page;
    none.file = {};
    EXPECT_TRUE(awaitPage(*session, balancesPage(none))) << "the old figures of 1995 are gone";
    // Above the zero line (y 266), where 1995's old balances drew their three traces.
    for (int y = plotArea.top; y < 266; ++y)
        for (int x = plotArea.left; x <= plotArea.right; ++x)
            for (std::uint32_t trace : {blue, pink, green})
                ASSERT_NE(session->shot().at(x, y), trace) << "a trace at " << x << "," << y;
    EXPECT_TRUE(fs::exists(book()));
    EXPECT_TRUE(session->viewerRunning());
    EXPECT_EQ(session->viewerErrors(), book().string() + note + "\n") << "the note once";
}

// Two windows on the one workbook, six saves, each changing a figure: each window's title
// names the workbook throughout, and each window shows each save's figures.
TEST_F(LiveInLibreOffice, TwoWindowsOnOneWorkbookFollowEverySave)
{
    BookFigures figures = householdA();
    writeOdsBook(book(), figures);
    const auto first = viewer();
    const auto second = viewer();
    ASSERT_NE(first->window(), second->window());
    ASSERT_EQ((*office)({"open", book().string()}), "ok");
    for (int save = 1; save <= 6; ++save) {
        SCOPED_TRACE("save " + std::to_string(save));
        Record& record = figures.balances[1991];
        record.husband += 10000 * save;
        record.wife -= 1000 * save;
        for (const char* cell : {"B2", "B3"})
            ASSERT_EQ((*office)({"number", "balances-1991", cell, amountOf(record.husband)}), "ok");
        for (const char* cell : {"C2", "C3"})
            ASSERT_EQ((*office)({"number", "balances-1991", cell, amountOf(record.wife)}), "ok");
        ASSERT_EQ((*office)({"store"}), "ok");
        const Expected page = balancesPage(BalancesView{.file = recordsOf(figures, 1991)});
        // Both titles sampled until both windows show the save, and once more after.
        std::vector<std::string> titles;
        const auto shown = [&](Session& s) { return looksLike(server(), s.grab(), page); };
        xdrive::Deadline deadline(xdrive::milliseconds(30000));
        while (!(shown(*first) && shown(*second)) && !deadline.passed()) {
            for (Session* session : {first.get(), second.get()})
                titles.push_back(windowTitle(*session));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (Session* session : {first.get(), second.get()}) {
            EXPECT_TRUE(looksLike(server(), session->settle(), page));
            titles.push_back(windowTitle(*session));
        }
        for (const std::string& title : titles) ASSERT_PRED1(followedThroughSave, title);
    }
    for (Session* session : {first.get(), second.get()}) {
        EXPECT_TRUE(session->viewerRunning());
        EXPECT_EQ(session->viewerErrors(), "");
    }
}

// A balance that is no amount, saved twice: each save's refusal is said on the error stream
// once, however often LibreOffice opens and closes the file around its save.
TEST_F(LiveInLibreOffice, EachRefusedSaveIsSaidOnce)
{
    const BookFigures figures = householdA();
    writeOdsBook(book(), figures);
    const auto session = viewer();
    const std::string problem = ":balances-1991!B2: ";
    const auto said = [&] {
        std::istringstream lines(session->viewerErrors());
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.starts_with(book().string() + problem);
        return count;
    };
    ASSERT_EQ((*office)({"open", book().string()}), "ok");
    ASSERT_EQ((*office)({"text", "balances-1991", "B2", "abc"}), "ok");
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE("save " + std::to_string(save));
        ASSERT_EQ((*office)({"number", "balances-1991", "C2", std::to_string(600 + save)}), "ok");
        ASSERT_EQ((*office)({"store"}), "ok");
        const std::string refused = awaitTitle(
            *session, [&](const std::string& t) { return t.starts_with(followed + problem); });
        EXPECT_NE(refused.find("'abc'"), refused.npos) << refused;
        xdrive::Deadline deadline(xdrive::milliseconds(20000));
        while (said() < save && !deadline.passed()) session->settle();
        // Five passes of the viewer's loop with no import running: any import that the
        // save's notices ask for is done.
        for (int quiet = 0; quiet < 5 && !deadline.passed();) {
            quiet = importRunning(session->viewerPid()) ? 0 : quiet + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        EXPECT_EQ(said(), save) << session->viewerErrors();
    }
    ASSERT_EQ((*office)({"number", "balances-1991", "B2", amountOf(180000)}), "ok");
    ASSERT_EQ((*office)({"store"}), "ok");
    EXPECT_EQ(awaitTitle(*session, [](const std::string& t) { return t == followed; }), followed);
    EXPECT_EQ(said(), 2) << "nothing more for the good save";
    EXPECT_TRUE(session->viewerRunning());
}

// Rewrites the file in place with the bytes in pieces, a pause after each, as a spreadsheet
// library writes a large workbook while it builds it: open, truncated, written, closed.
void writeSlowly(const fs::path& path, const std::string& bytes, int pieces,
                 std::chrono::milliseconds pause)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return;
    const std::size_t piece = bytes.size() / static_cast<std::size_t>(pieces) + 1;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::size_t length = std::min(piece, bytes.size() - at);
        if (::write(fd, bytes.data() + at, length) != static_cast<ssize_t>(length)) break;
        std::this_thread::sleep_for(pause);
    }
    ::close(fd);
}

// The workbook written in place slowly, its pauses longer than a pass of the viewer's loop:
// the title never shows a refusal of the half-written file, and the page ends on its figures.
TEST_F(LiveInLibreOffice, ASlowRewriteInPlaceNeverShowsAFalseRefusal)
{
    writeOdsBook(book(), householdA());
    const auto session = viewer();
    for (const BookFigures& figures : {householdB(), householdA()}) {
        writeOdsBook(work.path("next.ods"), figures);
        const std::string bytes = xdrive::readFile(work.path("next.ods"));
        std::thread writer(writeSlowly, book(), bytes, 6, std::chrono::milliseconds(500));
        std::vector<std::string> titles;
        const Expected page = balancesPage(BalancesView{.file = recordsOf(figures, 1991)});
        // Sampled while the file is written, then until the page is shown.
        xdrive::Deadline deadline(xdrive::milliseconds(60000));
        while (xdrive::readFile(book()) != bytes && !deadline.passed()) {
            titles.push_back(windowTitle(*session));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        writer.join();
        EXPECT_TRUE(awaitPage(*session, page, &titles));
        titles.push_back(windowTitle(*session));
        for (const std::string& title : titles) ASSERT_PRED1(followedThroughSave, title);
    }
    EXPECT_TRUE(session->viewerRunning());
    EXPECT_EQ(session->viewerErrors(), "");
}

} // namespace
