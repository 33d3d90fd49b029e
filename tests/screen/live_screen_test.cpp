// The workbook shown live: the viewer started on a workbook shows what a direct import of it
// gives; every save (a new file renamed over it, or the file rewritten in place) is shown with
// the page, the item and the view mode kept; a refused save keeps the figures and says why in
// the title until a good one; an import into a folder on screen is shown; and a series of
// exposures is one redraw, at its last. Workbooks are made by the data tool's export of data
// files the test writes; what each page must show comes from the page model and the files
// of a direct import of the same workbook.
#include "live_checks.h"
#include "series_checks.h"
#include "support/files.h"

#include "live_books.h" // after the harness, which brings the test framework before X

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace series {
namespace {
namespace fs = std::filesystem;

const std::string usualTitle = "Hearthledger by Quorvane";

// The title while a workbook is followed, or after a refusal: the usual one, a dash, and the
// workbook's name or the refusal's headline.
std::string titled(const std::string& after) { return usualTitle + " \xE2\x80\x94 " + after; }

// What a folder's series files give the viewer: its whole values, at most 35.
Contents seriesFilesOf(const fs::path& dir)
{
    Contents contents;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with(".dat") && !name.starts_with("sav"))
            contents[name] = hl::test::valuesOf(hl::test::readFile(e.path()), 35);
    }
    return contents;
}

// The series files that a direct import of the workbook makes.
Contents directImport(const fs::path& book)
{
    hl::test::ScratchFolder direct("hearthledger-direct");
    const std::string dir = direct.path("data");
    EXPECT_EQ(screen::runDataTool({"import", book.string(), dir}).status, 0) << book;
    return seriesFilesOf(dir);
}

// The window's title as the desktop reads it, in UTF-8.
std::string titleOf(xdrive::Server& server, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(server.display(), window, xdrive::atom(server, "_NET_WM_NAME"), 0, 4096,
                           False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data)
        title.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return title;
}

// The window's WM_NAME as an older window manager reads it, STRING or compound text, in
// UTF-8; with its encoding's name, so that a dash turned into spaces shows as what it is.
std::string wmNameOf(xdrive::Server& server, Window window)
{
    XTextProperty text{};
    std::string name;
    if (!XGetWMName(server.display(), window, &text)) return name;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(server.display(), &text, &list, &count) >= Success && count)
        name = list[0];
    if (list) XFreeStringList(list);
    char* encoding = XGetAtomName(server.display(), text.encoding);
    const bool latin1 = encoding && std::string_view(encoding) == "STRING";
    const bool compound = encoding && std::string_view(encoding) == "COMPOUND_TEXT";
    if (encoding) XFree(encoding);
    XFree(text.value);
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
    return (ascii ? latin1 || compound : compound)
               ? name
               : "(in " + std::to_string(text.encoding) + ") " + name;
}

// Replaces the file at path by a copy of from, written beside it and renamed over it, as
// spreadsheets save.
void saveByRename(const fs::path& from, const fs::path& path)
{
    const fs::path temporary = path.parent_path() / ("." + path.filename().string() + "~");
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing);
    fs::rename(temporary, path);
}

// Rewrites the file at path in place with the bytes of from.
void saveInPlace(const fs::path& from, const fs::path& path)
{
    const std::string bytes = hl::test::readFile(from);
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// A data folder of the default files, every series raised `raises` times, exported as a
// workbook at book.
void makeWorkbook(const fs::path& book, int raises)
{
    screen::Folder files;
    writeDefaultFiles(files);
    for (int i = 0; i < raises; ++i)
        for (const auto& [name, values] : seriesIn(files)) change(files, name);
    ASSERT_EQ(screen::runDataTool({"export", files.path().string(), book.string()}).status, 0)
        << book;
}

// The viewer, on a workbook or a folder, in a session of its own, with a cache of its own.
class LiveTest : public ::testing::Test {
  protected:
    LiveTest() : cache("hearthledger-cache"), work("hearthledger-live")
    {
        ::setenv("XDG_CACHE_HOME", cache.root().c_str(), 1);
        makeWorkbook(work.path("a.ods"), 0);
        makeWorkbook(work.path("b.ods"), 1);
        fs::copy_file(work.path("a.ods"), work.path("household.ods"));
    }

    void start(std::vector<std::string> arguments, const fs::path& dir)
    {
        session = std::make_unique<screen::Session>(
            screen::SessionOptions().runningIn(dir).withArguments(std::move(arguments)));
        session->start();
    }

    // Waits until the window shows the expected page, the title is the one given, or 20 s
    // pass; then settles and checks the page pixel for pixel.
    void expectShown(const Canvas& expected, const std::string& title = usualTitle)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end &&
               (!differences(expected, session->grab()).empty() ||
                titleOf(session->display(), session->window()) != title))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        expectPage(session->settle(), expected);
        EXPECT_EQ(titleOf(session->display(), session->window()), title);
        EXPECT_EQ(wmNameOf(session->display(), session->window()), title);
    }

    Canvas page(const View& view, const Contents& files) { return seriesPage(glyphs, view, files); }

    hl::test::ScratchFolder cache, work;
    std::unique_ptr<screen::Session> session;
    Glyphs glyphs{screen::server()};
};

// The Income page, item 2 picked and money as recorded: the choices the saves must keep.
const View kept = View::fresh(1).picked(2).options({true, false, false});

void choose(screen::Session& s)
{
    s.click(tabX(1), tabY);
    s.click(335, itemY(2));
    s.click(34, optionY(0));
}

TEST_F(LiveTest, EverySaveIsShownWithThePageTheItemAndTheViewKept)
{
    const fs::path book = work.path("household.ods");
    const std::string named = titled("household.ods");
    start({"household.ods"}, work.root());
    const Contents a = directImport(work.path("a.ods")), b = directImport(work.path("b.ods"));
    ASSERT_NE(a, b);
    choose(*session);
    expectShown(page(kept, a), named);

    saveByRename(work.path("b.ods"), book);
    expectShown(page(kept, b), named);
    EXPECT_EQ(directImport(book), b) << "the page is what a direct import of the saved book gives";

    saveInPlace(work.path("a.ods"), book);
    expectShown(page(kept, a), named);

    // A tab switch still draws the page from scratch, with its defaults.
    session->click(tabX(2), tabY);
    expectShown(page(View::fresh(2), a), named);
    EXPECT_EQ(session->viewerErrors(), "");
}

TEST_F(LiveTest, ARefusedSaveKeepsTheFiguresAndSaysWhyInTheTitleUntilAGoodOne)
{
    const fs::path book = work.path("household.ods");
    const fs::path refused = fs::path(HL_WORKBOOKS) / "error.ods";
    const hl::test::Outcome refusal =
        screen::runDataTool({"import", refused.string(), work.path("direct")});
    ASSERT_EQ(refusal.status, 2);
    const std::string& message = refusal.err;
    ASSERT_TRUE(message.starts_with(refused.string() + ":")) << message;
    // The tool names the book by the path it was given; the title without its folders.
    const std::string said = book.string() + message.substr(refused.string().size());
    const std::string headline =
        said.substr(book.parent_path().string().size() + 1,
                    said.find('\n') - book.parent_path().string().size() - 1);

    start({"household.ods"}, work.root());
    const Contents a = directImport(work.path("a.ods")), b = directImport(work.path("b.ods"));
    choose(*session);
    expectShown(page(kept, a), titled("household.ods"));

    saveByRename(refused, book);
    expectShown(page(kept, a), titled(headline));
    EXPECT_EQ(session->viewerErrors(), said) << "the whole refusal, once";

    // A spreadsheet opens and closes the file it saved over without writing: notices of a
    // file whose device, inode, size and time are the same, none of them a save to import.
    for (int close = 0; close < 3; ++close) {
        const int fd = ::open(book.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0) << book;
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(250)); // a pass of the loop each
    }
    session->settle();
    EXPECT_FALSE(screen::importRunning(session->viewerPid()));
    EXPECT_EQ(session->viewerErrors(), said) << "the refusal once, whatever the notices";

    session->click(335, itemY(1)); // the viewer goes on as usual meanwhile
    expectShown(page(kept.picked(1), a), titled(headline));

    saveByRename(work.path("b.ods"), book);
    expectShown(page(kept.picked(1), b), titled("household.ods"));
    EXPECT_EQ(session->viewerErrors(), said) << "nothing more for a good save";
}

// Another window's import holds the workbook's folder in the cache when a save comes: this
// window says nothing of it, in the title or on the error stream, and shows the set that the
// other import completes.
TEST_F(LiveTest, AnImportHeldOffByAnotherWindowsIsNeverSaid)
{
    const fs::path book = work.path("household.ods");
    start({"household.ods"}, work.root());
    const Contents a = directImport(work.path("a.ods")), b = directImport(work.path("b.ods"));
    choose(*session);
    expectShown(page(kept, a), titled("household.ods"));
    while (screen::importRunning(session->viewerPid())) session->settle();
    fs::path own;
    for (const auto& entry : fs::directory_iterator(cache.path("hearthledger"))) own = entry.path();
    ASSERT_FALSE(own.empty());

    const int held = ::open(own.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0) << own;
    ASSERT_EQ(::flock(held, LOCK_EX), 0); // as the other window's import holds it
    saveByRename(work.path("b.ods"), book);
    std::this_thread::sleep_for(std::chrono::milliseconds(600)); // imports tried meanwhile
    session->settle();
    EXPECT_EQ(titleOf(session->display(), session->window()), titled("household.ods"));
    ::close(held);
    // The other window's import, which may now meet the viewer's own retry holding the lock:
    // either import brings the saved figures in.
    const hl::test::Outcome other =
        screen::runDataTool({"import", "--cache", book.string(), own.string()});
    EXPECT_TRUE(other.status == 0 ||
                other.err.find("in use by another hearthledger-data command") != std::string::npos)
        << other.describe() << ": " << other.err;
    expectShown(page(kept, b), titled("household.ods"));
    EXPECT_EQ(session->viewerErrors(), "");
}

// A balances sheet renamed: the import succeeds without it, and its note, that the sheet
// comes close to a source no sheet holds, stands in the title until the workbook holds the
// source again; on the error stream once.
TEST_F(LiveTest, ANearMissStandsInTheTitleWhileTheWorkbookHoldsIt)
{
    const fs::path book = work.path("household.ods");
    start({"household.ods"}, work.root());
    const auto is = [](const std::string& title) {
        return [title](const std::string& t) { return t == title; };
    };
    ASSERT_EQ(screen::awaitTitle(*session, is(titled("household.ods"))), titled("household.ods"));
    screen::BookFigures renamed = screen::householdA();
    renamed.balancesSheet = "Balance ";
    screen::writeOdsBook(work.path("renamed.ods"), renamed);
    saveByRename(work.path("renamed.ods"), book);
    const std::string note = ": sheets left alone: 'Balance 1991' (closest to balances-1991, "
                             "which no sheet holds)";
    EXPECT_EQ(screen::awaitTitle(*session, is(titled("household.ods" + note))),
              titled("household.ods" + note));
    saveByRename(work.path("a.ods"), book);
    EXPECT_EQ(screen::awaitTitle(*session, is(titled("household.ods"))), titled("household.ods"));
    EXPECT_EQ(session->viewerErrors(), book.string() + note + "\n");
}

// A workbook with a sheet left alone and a first row of the wrong day: the tool notes the
// sheet and refuses the row. The title names the row, the reason, never the note.
TEST_F(LiveTest, ARefusalsHeadlineIsItsFirstProblemNeverANote)
{
    const fs::path book = work.path("household.ods");
    start({"household.ods"}, work.root());
    const Contents a = directImport(work.path("a.ods"));
    choose(*session);
    expectShown(page(kept, a), titled("household.ods"));

    saveByRename(fs::path(HL_WORKBOOKS) / "odd.ods", book);
    expectShown(page(kept, a), titled("household.ods:BALANCES-1992!A2: the first row must be 1 "
                                      "January (1992-01-01), not 1992-02-29"));
    const std::string said = session->viewerErrors();
    EXPECT_TRUE(said.starts_with(book.string() + ":BALANCES-1992!A2: ")) << said;
    EXPECT_NE(said.find("\n" + book.string() + ": sheets left alone: 'Notes'\n"), said.npos)
        << "the note, after the problems";
}

// Any file given is a workbook to import: the window opens, and a file the data tool refuses,
// or a workbook whose folder in the cache cannot be made, says why in the title.
TEST_F(LiveTest, AFileThatIsNoWorkbookGetsItsWindowAndSaysWhyInTheTitle)
{
    const std::string whole = hl::test::readFile(work.path("a.ods"));
    hl::test::writeFile(work.path("cut.ods"), whole.substr(0, whole.size() / 2));
    hl::test::writeFile(work.path("empty.ods"), "");
    hl::test::writeFile(work.path("notes.ods"), "year,inc_me\n1990,100\n");
    const std::string noZip = "not a workbook: no zip file (ODS and XLSX files are)";
    struct Case {
        std::string book, headline;
    };
    for (const Case& c :
         {Case{"cut.ods", "cut.ods: a truncated or damaged zip file, not a workbook"},
          Case{"empty.ods", "empty.ods: " + noZip}, Case{"notes.ods", "notes.ods: " + noZip}}) {
        start({c.book}, work.root());
        session->click(tabX(1), tabY);
        expectShown(page(View::fresh(1), {}), titled(c.headline));
        EXPECT_EQ(session->viewerErrors(),
                  work.path(c.book) + c.headline.substr(c.book.size()) + "\n");
        session.reset();
    }

    fs::remove_all(cache.path("hearthledger"));
    hl::test::writeFile(cache.path("hearthledger"), ""); // a file where the cache's folder goes
    start({"household.ods"}, work.root());
    session->click(tabX(1), tabY);
    const std::string why = "cannot make its folder in the cache (Not a directory)";
    expectShown(page(View::fresh(1), {}), titled("household.ods: " + why));
    EXPECT_EQ(session->viewerErrors(), "hearthledger: household.ods: " + why + "\n");
}

TEST_F(LiveTest, AnImportIntoTheFolderOnScreenIsShown)
{
    screen::Folder folder;
    writeDefaultFiles(folder);
    start({}, folder.path());
    choose(*session);
    expectShown(page(kept, seriesIn(folder)));
    ASSERT_EQ(screen::runDataTool({"import", work.path("b.ods"), folder.path().string()}).status,
              0);
    // The folder's source record names the workbook now: the title follows it.
    expectShown(page(kept, directImport(work.path("b.ods"))), titled("b.ods"));
    EXPECT_EQ(session->viewerErrors(), "");
}

// A folder with no data file and no workbook: the title says how to begin, once in WM_NAME
// too; an import into the folder brings the workbook's name instead.
TEST_F(LiveTest, AWindowWithNothingToShowSaysHowToBegin)
{
    const fs::path empty = work.path("empty");
    fs::create_directory(empty);
    hl::test::writeFile(empty / "notes.txt", "no figures here\n"); // not a data file
    start({}, empty);
    const std::string begin =
        titled("drop a workbook here, or start one from the menu: New household workbook");
    const auto is = [](const std::string& title) {
        return [title](const std::string& t) { return t == title; };
    };
    EXPECT_EQ(screen::awaitTitle(*session, is(begin)), begin);
    EXPECT_EQ(wmNameOf(session->display(), session->window()), begin);

    ASSERT_EQ(screen::runDataTool({"import", work.path("b.ods"), empty.string()}).status, 0);
    EXPECT_EQ(screen::awaitTitle(*session, is(titled("b.ods"))), titled("b.ods"));
    EXPECT_EQ(session->viewerErrors(), "");
}

// Paints a square the viewer never draws where no click on a page draws.
void paint(screen::Session& s, const hl::test::Rect& r)
{
    Display* d = s.display().display();
    GC gc = XCreateGC(d, s.window(), 0, nullptr);
    XSetForeground(d, gc, 0xFF00FF);
    XFillRectangle(d, s.window(), gc, r.left, r.top, static_cast<unsigned>(r.width()),
                   static_cast<unsigned>(r.height()));
    XFreeGC(d, gc);
    XSync(d, False);
}

void sendExpose(screen::Session& s, int count)
{
    XEvent ev{};
    ev.xexpose.type = Expose;
    ev.xexpose.window = s.window();
    ev.xexpose.width = 640;
    ev.xexpose.height = 480;
    ev.xexpose.count = count;
    XSendEvent(s.display().display(), s.window(), False, ExposureMask, &ev);
    XSync(s.display().display(), False);
}

TEST_F(LiveTest, ASeriesOfExposuresIsOneRedrawAtItsLast)
{
    screen::Folder folder;
    writeDefaultFiles(folder);
    start({}, folder.path());
    session->click(tabX(1), tabY);
    const Contents files = seriesIn(folder);
    expectShown(page(View::fresh(1), files));
    const hl::test::Rect square = hl::test::Rect::sized(560, 400, 20, 20); // below the menu
    paint(*session, square);
    // Two exposures that are not the last of their series, then a click on an item, which
    // the viewer takes after them and which draws the menu and the plot alone.
    sendExpose(*session, 2);
    sendExpose(*session, 1);
    xdrive::click(session->display(), session->window(), 335, itemY(1));
    const Canvas picked = page(View::fresh(1).picked(1), files);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end &&
           !differences(picked, session->grab(), hl::test::wholeWindow, {square}).empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const xdrive::Picture shot = session->settle();
    EXPECT_EQ(differences(picked, shot, hl::test::wholeWindow, {square}), "");
    expectProbes(shot,
                 {{square.left, square.top, 0xFF00FF}, {square.right, square.bottom, 0xFF00FF}});

    sendExpose(*session, 0); // the last of the series: the whole window, from scratch
    expectShown(page(View::fresh(1), files));
    EXPECT_EQ(session->viewerErrors(), "");
}

} // namespace
} // namespace series
