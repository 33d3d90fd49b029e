// What the next command finds after an interrupted write of a set: with a whole journal it
// finishes the renames, without one it removes the temporaries; only the tool's own names
// inside the folder are touched, and every command does it first, in one line on stderr.
#include "tool.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tooltest {
namespace {
namespace fs = std::filesystem;

// Lays out folders by hand as a killed import or export may leave them, runs the tool on them, and
// compares its exit status, both outputs and the folder's content with what is expected. Folder
// contents are maps from name to bytes, built by combining a few shared constants; lay() turns
// such a map into real entries, and contents() or snapshot() reads the result back. One test runs
// the check over a table of states, one runs each command on the same interrupted import, and one
// covers folders that must be refused untouched. Laying never empties a folder, so each run needs
// a fresh or removed one.
const std::string journal = ".hearthledger-data.journal";
// The header tells the kind of run, the names to rename follow one a line, and the trailer repeats
// their count. A journal counts only when all of it is there: these three names match "end of 3
// renames", but with "end of 2 renames", or with just the last newline missing, the states below
// expect the tool to undo the write instead of finishing it.
const std::string wholeJournal = "hearthledger-data journal of an import\n"
                                 "inc_me.dat\nincwif.dat\nsav1991.dat\n"
                                 "end of 3 renames\n";

// An import whose set no longer holds sav1995.dat, nor a workbook's source record.
const std::string removingJournal = "hearthledger-data journal of an import\n"
                                    "inc_me.dat\nincwif.dat\nsav1991.dat\n"
                                    "removed sav1995.dat\nremoved .hearthledger-source\n"
                                    "end of 3 renames and 2 removals\n";

// An import whose incwif.dat and sav1991.dat came out as they were: they are in neither the
// journal nor a temporary, and stay as they are whatever is done.
const std::string partJournal = "hearthledger-data journal of an import\n"
                                "inc_me.dat\n"
                                "end of 1 renames\n";

// An import whose every file came out as it was, but for a year its set no longer holds.
const std::string onlyRemovingJournal = "hearthledger-data journal of an import\n"
                                        "removed sav1995.dat\n"
                                        "end of 0 renames and 1 removals\n";

// The text holds both the set and the file's own name, so a comparison notices a file of the wrong
// set as well as one renamed from another file's temporary.
std::string was(const std::string& name) { return "old " + name; }
// As long as the text of was(), so the check finds old and new files equally short and only the
// values in them differ.
std::string now(const std::string& name) { return "new " + name; }

using Files = std::map<std::string, std::string>;

// The folder's entries: a name and its bytes; "dir:" makes a folder, "link:PATH" a link.
void lay(const std::string& dir, const Files& entries)
{
    // Nothing already in the folder is cleared, so a caller that uses the same path again has to
    // remove it first.
    makeFolder(dir);
    // The map's order matters for nested entries: "sub" sorts before
    // "sub/.inc_me.dat.hearthledger.tmp", so the folder exists by the time its file is written. A
    // link's target is the text after the five characters of "link:", kept relative, so
    // "../outside/inc_me.dat" leads from the data folder to its neighbour.
    for (const auto& [name, bytes] : entries)
        if (bytes == "dir:")
            makeFolder(dir + "/" + name);
        else if (bytes.rfind("link:", 0) == 0)
            fs::create_symlink(bytes.substr(5), dir + "/" + name);
        else if (bytes == "fifo:")
            EXPECT_EQ(mkfifo((dir + "/" + name).c_str(), 0600), 0) << name;
        else
            writeFile(dir + "/" + name, bytes);
}

// What the folder must hold again whenever the journal is absent or not accepted.
const Files oldSet{{"inc_me.dat", was("inc_me.dat")},
                   {"incwif.dat", was("incwif.dat")},
                   {"sav1991.dat", was("sav1991.dat")}};
// What the folder must hold once a whole journal has been carried through, wherever the earlier
// run stopped.
const Files newSet{{"inc_me.dat", now("inc_me.dat")},
                   {"incwif.dat", now("incwif.dat")},
                   {"sav1991.dat", now("sav1991.dat")}};
// Each new file waits under a dot, its final name and ".hearthledger.tmp", with the bytes it will
// have after the rename. That lets a finished import be told from an undone one by content alone.
const Files temporaries{{".inc_me.dat.hearthledger.tmp", now("inc_me.dat")},
                        {".incwif.dat.hearthledger.tmp", now("incwif.dat")},
                        {".sav1991.dat.hearthledger.tmp", now("sav1991.dat")}};

// Entries of b win over those of a, which is how a state marks one file as already renamed: oldSet
// with {"inc_me.dat", now("inc_me.dat")} keeps two old files and holds one new. The first map is
// taken by value, so the shared constants stay as they are.
Files with(Files a, const Files& b)
{
    for (const auto& [name, bytes] : b) a[name] = bytes;
    return a;
}

// Takes away the temporary that a finished rename would have used up. A name that is not in the
// map changes nothing.
Files without(Files a, const std::string& name)
{
    a.erase(name);
    return a;
}

// Files the folder's neighbour holds, that no journal may reach.
const Files outside{{"inc_me.dat", "not in the folder"},
                    {".inc_me.dat.hearthledger.tmp", "not in the folder either"}};

// The entries use the markers lay() understands, while the content afterwards is given as
// contents() reports it, through expected(). There a folder shows as empty bytes and a link as the
// bytes of the file it leads to.
struct State {
    const char* what;
    Files entries;    // in the folder before the command
    Files after;      // the folder's whole content after it
    std::string said; // the line on stderr after "DIR: ", empty when none
};

// The counts in each line tell what this run did, not what the journal lists: with one of three
// renames already done, it reports 2 files put in place. A temporary that was renamed is not a
// leftover, so the last count is 0 unless a stray such as ".taxinc.dat.4242.tmp" lies there too.
// The clause on files no longer in the set appears only when the journal lists removals, even if
// none was left to do. A temporary that is a link is neither renamed nor removed, so its old data
// file stays and the count is 2.
const State states[] = {
    {"whole journal, no rename done", with(with(oldSet, temporaries), {{journal, wholeJournal}}),
     newSet,
     "finished an interrupted import: 3 files put in place, 0 leftover temporary files "
     "removed"},
    {"whole journal, one rename done",
     without(with(with(oldSet, temporaries),
                  {{journal, wholeJournal}, {"inc_me.dat", now("inc_me.dat")}}),
             ".inc_me.dat.hearthledger.tmp"),
     newSet,
     "finished an interrupted import: 2 files put in place, 0 leftover temporary files removed"},
    {"whole journal, every rename done", with(newSet, {{journal, wholeJournal}}), newSet,
     "finished an interrupted import: 0 files put in place, 0 leftover temporary files removed"},
    {"whole journal and a leftover of an earlier version",
     with(with(oldSet, temporaries), {{journal, wholeJournal}, {".taxinc.dat.4242.tmp", "x"}}),
     newSet,
     "finished an interrupted import: 3 files put in place, 1 leftover temporary file removed"},
    {"whole journal with removals, no rename done",
     with(with(oldSet, temporaries),
          {{journal, removingJournal}, {"sav1995.dat", "old"}, {"notes.txt", "mine"}}),
     with(newSet, {{"notes.txt", "mine"}}),
     "finished an interrupted import: 3 files put in place, 1 file no longer in the set "
     "removed, 0 leftover temporary files removed"},
    {"whole journal with removals, every rename and removal done",
     with(newSet, {{journal, removingJournal}}), newSet,
     "finished an interrupted import: 0 files put in place, 0 files no longer in the set "
     "removed, 0 leftover temporary files removed"},
    {"whole journal whose removal is a folder of the user's",
     with(with(oldSet, temporaries), {{journal, removingJournal}, {"sav1995.dat", "dir:"}}),
     with(newSet, {{"sav1995.dat", "dir:"}}),
     "finished an interrupted import: 3 files put in place, 0 files no longer in the set "
     "removed, 0 leftover temporary files removed"},
    {"journal of a partly unchanged import, no rename done",
     with(oldSet, {{journal, partJournal}, {".inc_me.dat.hearthledger.tmp", now("inc_me.dat")}}),
     with(oldSet, {{"inc_me.dat", now("inc_me.dat")}}),
     "finished an interrupted import: 1 file put in place, 0 leftover temporary files removed"},
    {"journal of a partly unchanged import, its rename done",
     with(oldSet, {{journal, partJournal}, {"inc_me.dat", now("inc_me.dat")}}),
     with(oldSet, {{"inc_me.dat", now("inc_me.dat")}}),
     "finished an interrupted import: 0 files put in place, 0 leftover temporary files removed"},
    {"journal of a partly unchanged import cut before its trailer",
     with(oldSet, {{journal, partJournal.substr(0, partJournal.find("end of"))},
                   {".inc_me.dat.hearthledger.tmp", now("inc_me.dat")}}),
     oldSet, "undid an interrupted write: the old files kept, 1 leftover temporary file removed"},
    {"journal of an import that only takes a file away",
     with(oldSet, {{journal, onlyRemovingJournal}, {"sav1995.dat", "old"}}), oldSet,
     "finished an interrupted import: 0 files put in place, 1 file no longer in the set removed, "
     "0 leftover temporary files removed"},
    {"journal cut among its removals",
     with(with(oldSet, temporaries),
          {{journal, removingJournal.substr(0, removingJournal.find("removed .hearth"))},
           {"sav1995.dat", "old"}}),
     with(oldSet, {{"sav1995.dat", "old"}}),
     "undid an interrupted write: the old files kept, 3 leftover temporary files removed"},
    {"journal removing what no import takes away",
     with(with(oldSet, temporaries),
          {{journal, "hearthledger-data journal of an import\ninc_me.dat\nincwif.dat\n"
                     "sav1991.dat\nremoved series.csv\nremoved notes.txt\n"
                     "removed ../outside/inc_me.dat\nend of 3 renames and 3 removals\n"},
           {"series.csv", "mine"},
           {"notes.txt", "mine"}}),
     with(oldSet, {{"series.csv", "mine"}, {"notes.txt", "mine"}}),
     "undid an interrupted write: the old files kept, 3 leftover temporary files removed"},
    {"export journal with a removal",
     with(with(oldSet, temporaries),
          {{journal, "hearthledger-data journal of an export\ninc_me.dat\nincwif.dat\n"
                     "sav1991.dat\nremoved sav1995.dat\nend of 3 renames and 1 removals\n"},
           {"sav1995.dat", "old"}}),
     with(oldSet, {{"sav1995.dat", "old"}}),
     "undid an interrupted write: the old files kept, 3 leftover temporary files removed"},
    {"whole journal of an export",
     {{journal, "hearthledger-data journal of an export\nseries.csv\nend of 1 renames\n"},
      {".series.csv.hearthledger.tmp", "year\n"}},
     {{"series.csv", "year\n"}},
     "finished an interrupted export: 1 file put in place, 0 leftover temporary files removed"},
    {"whole journal whose temporary is a link out of the folder",
     with(
         with(oldSet, temporaries),
         {{journal, wholeJournal}, {".inc_me.dat.hearthledger.tmp", "link:../outside/inc_me.dat"}}),
     with(newSet, {{"inc_me.dat", was("inc_me.dat")},
                   {".inc_me.dat.hearthledger.tmp", "not in the folder"}}),
     "finished an interrupted import: 2 files put in place, 0 leftover temporary files removed"},
    {"journal cut before its trailer",
     with(with(oldSet, temporaries),
          {{journal, "hearthledger-data journal of an import\ninc_me.dat\nincwif.dat\n"
                     "sav1991.dat\n"}}),
     oldSet, "undid an interrupted write: the old files kept, 3 leftover temporary files removed"},
    {"journal cut inside a name",
     with(with(oldSet, temporaries),
          {{journal, "hearthledger-data journal of an import\ninc_me.dat\nincw"}}),
     oldSet, "undid an interrupted write: the old files kept, 3 leftover temporary files removed"},
    {"journal cut inside its trailer",
     with(with(oldSet, temporaries), {{journal, wholeJournal.substr(0, wholeJournal.size() - 1)}}),
     oldSet, "undid an interrupted write: the old files kept, 3 leftover temporary files removed"},
    {"journal whose trailer counts other renames",
     with(with(oldSet, temporaries),
          {{journal, "hearthledger-data journal of an import\ninc_me.dat\nincwif.dat\n"
                     "sav1991.dat\nend of 2 renames\n"}}),
     oldSet, "undid an interrupted write: the old files kept, 3 leftover temporary files removed"},
    {"empty journal", with(with(oldSet, temporaries), {{journal, ""}}), oldSet,
     "undid an interrupted write: the old files kept, 3 leftover temporary files removed"},
    {"journal naming files out of the folder and outside the catalogue",
     with(with(oldSet, temporaries),
          {{journal, "hearthledger-data journal of an import\n../outside/inc_me.dat\n"
                     "sub/inc_me.dat\nnotes.txt\n..\nend of 4 renames\n"},
           {"sub", "dir:"},
           {"sub/.inc_me.dat.hearthledger.tmp", "mine"},
           {".notes.txt.hearthledger.tmp", "mine"}}),
     with(oldSet, {{"sub", ""}, {".notes.txt.hearthledger.tmp", "mine"}}),
     "undid an interrupted write: the old files kept, 3 leftover temporary files removed"},
    {"no journal: killed while writing the temporaries",
     with(oldSet,
          {{".inc_me.dat.hearthledger.tmp", "new"}, {".incwif.dat.hearthledger.tmp", "ne"}}),
     oldSet, "undid an interrupted write: the old files kept, 2 leftover temporary files removed"},
    {"no journal: the temporaries of earlier versions",
     with(oldSet, {{".inc_me.dat.12345.tmp", "new"}, {".balances-1991.csv.7.tmp", "new"}}), oldSet,
     "undid an interrupted write: the old files kept, 2 leftover temporary files removed"},
    {"names of the user's that only look like temporaries",
     with(oldSet, {{".notes.txt.hearthledger.tmp", "mine"},
                   {".inc_me.dat.tmp", "mine"},
                   {"inc_me.dat.hearthledger.tmp", "mine"},
                   {".inc_me.dat.12a.tmp", "mine"},
                   {".inc_me.dat..tmp", "mine"},
                   {".inc_me.dat.hearthledger.tmp.bak", "mine"},
                   {".incwif.dat.hearthledger.tmp", "dir:"},
                   {".inc_me.dat.hearthledger.tmp", "link:../outside/inc_me.dat"},
                   {".hearthledger-data.journal.bak", wholeJournal}}),
     with(oldSet, {{".notes.txt.hearthledger.tmp", "mine"},
                   {".inc_me.dat.tmp", "mine"},
                   {"inc_me.dat.hearthledger.tmp", "mine"},
                   {".inc_me.dat.12a.tmp", "mine"},
                   {".inc_me.dat..tmp", "mine"},
                   {".inc_me.dat.hearthledger.tmp.bak", "mine"},
                   {".incwif.dat.hearthledger.tmp", ""},
                   {".inc_me.dat.hearthledger.tmp", "not in the folder"},
                   {".hearthledger-data.journal.bak", wholeJournal}}),
     ""},
};

// Brings the table's notation to the form contents() returns, so the two maps can be compared
// directly.
Files expected(const Files& after)
{
    Files out;
    // A user's folder named sav1995.dat is written "dir:" in the table and becomes an empty string
    // here. Names with a slash are dropped because only the folder's own entries are compared.
    for (const auto& [name, bytes] : after)
        if (name.find('/') == std::string::npos) out[name] = bytes == "dir:" ? "" : bytes;
    return out;
}

// Uses the check because it writes no data of its own: whatever differs in the folder afterwards
// was done by the recovery.
TEST(Recovery, CheckFindsTheFolderAsAnInterruptedWriteLeftIt)
{
    for (const State& state : states) {
        ScratchFolder s;
        std::string dir = s.path("data");
        // The neighbour must exist before the run, since some states hold links or journal names
        // that lead into it; its content is compared again at the end.
        lay(s.path("outside"), outside);
        lay(dir, state.entries);
        Outcome r = runTool({"check", dir});
        // Status 1 shows that the check went on to judge the files after the recovery. No state
        // holds the full set of 55, so even a well finished import gives 1, while a folder the
        // tool refuses gives 2.
        EXPECT_EQ(r.status, 1) << state.what << ": the set is short\n" << r.err;
        // The whole of stderr is compared, so a second line fails the test, and so does any line
        // at all where none is expected.
        EXPECT_EQ(r.err, state.said.empty() ? "" : dir + ": " + state.said + "\n") << state.what;
        EXPECT_EQ(contents(dir), expected(state.after)) << state.what;
        EXPECT_EQ(contents(s.path("outside")), outside) << state.what;
        // Searching back from size() - 2 skips the newline that ends the output and finds the one
        // before the last line, whose first nine characters are then compared. On empty output the
        // search finds nothing, npos + 1 becomes 0, and the comparison fails without throwing.
        EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1, 9), "55 files:")
            << state.what << ": the standard output holds the verdicts alone";
        // 55 verdicts and the closing summary make 56 lines, so a recovery message that strayed to
        // the standard output would be counted here.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 56) << state.what;
        // Only the state whose journal names "sub/inc_me.dat" makes this folder. Its temporary has
        // the tool's own form of name but lies a level down, so it must survive.
        if (fs::exists(dir + "/sub")) {
            EXPECT_EQ(contents(dir + "/sub"), (Files{{".inc_me.dat.hearthledger.tmp", "mine"}}));
        }
    }
}

// The status and first line belong to the command's own work; the recovery line on stderr is the
// same for all of them and is built in the test.
struct Command {
    std::vector<std::string> args;
    int status;
    std::string out; // the first line of the standard output
};

// Each command on a folder holding an interrupted import: the line, then its own work.
TEST(Recovery, EveryCommandPutsTheFolderRightFirst)
{
    // Both outcomes are run, as the later work of export and check depends on which set the
    // recovery left.
    for (bool whole : {true, false}) {
        ScratchFolder s;
        std::string dir = s.path("data"), src = s.path("src");
        // "old inc_me.dat" and "new inc_me.dat" are 14 bytes: 3 values and 2 bytes of a 4th;
        // the first value, "old " or "new " as a big-endian number, tells the two apart.
        std::string first = whole ? "18521433.92" : "18693744.96";
        // Built anew in each round because the paths and the first value change with it. The bytes
        // "old " are 0x6F6C6420, or 1869374496, which the check shows in hundredths as
        // 18693744.96; "new " gives 1852143392 and so 18521433.92. A check that read the folder
        // before putting it right would show the wrong one of the two.
        const Command commands[] = {
            {{"import", src, dir}, 0, dir + ": 1 data files written"},
            {{"export", dir, src}, 0, src + ": 2 sources written"},
            {{"export", dir, s.path("h.ods")}, 0, s.path("h.ods") + ": 2 sheets written"},
            {{"export", dir, s.path("h.xlsx")}, 0, s.path("h.xlsx") + ": 2 sheets written"},
            {{"check", dir},
             1,
             "inc_me.dat: short: 3 of 35 values, and 2 bytes of an unfinished value; outside the "
             "scale in 3 years, first 1966 at " +
                 first + " as recorded (Income shows -10k to +40k)"},
        };
        for (const Command& c : commands) {
            // Each command changes one or both folders, so both are laid again; otherwise the next
            // command would find no interrupted write to recover from.
            fs::remove_all(dir);
            fs::remove_all(src);
            // "hearth" breaks off inside the header line, so it stands for a journal cut almost at
            // its start and leads to the undo.
            lay(dir, with(with(oldSet, temporaries), {{journal, whole ? wholeJournal : "hearth"}}));
            lay(src, {{"series.csv", "year,taxinc\n1966,1\n"}});
            Outcome r = runTool(c.args);
            std::string what = c.args[0] + (whole ? ", whole journal" : ", cut journal");
            EXPECT_EQ(r.status, c.status) << what << "\n" << r.err;
            // The expected line depends on the journal alone and never on the command, which ties
            // every command to the same recovery.
            EXPECT_EQ(r.err, dir + (whole ? ": finished an interrupted import: 3 files put in "
                                            "place, 0 leftover temporary files removed\n"
                                          : ": undid an interrupted write: the old files kept, "
                                            "3 leftover temporary files removed\n"))
                << what;
            // Only the first line is compared, since the check goes on with a verdict for each
            // further file.
            EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.out) << what;
            Files after = whole ? newSet : oldSet;
            // An import's set is the folder's whole set: the sources make taxinc.dat alone.
            if (c.args[0] == "import") after = {{"taxinc.dat", bigEndian({100})}};
            // For export and check this shows that they leave the recovered set alone. For import
            // it shows that the recovered files are gone again and taxinc.dat holds the source's 1
            // as 100 hundredths.
            EXPECT_EQ(contents(dir), after) << what;
        }
    }
}

// Here the text on stderr starts with its own separator, unlike in State: ": in use" speaks of the
// folder itself, while "/" and the journal's name extend the path to the entry at fault.
struct Unrecoverable {
    const char* what;
    Files entries;    // besides the interrupted import's temporaries and old set
    bool locked;      // the folder held by another process, as a running import holds it
    std::string said; // on stderr after the folder's path
};

// A folder another run holds, or whose journal is not a file: every command leaves it as it
// is and says why, with status 2.
TEST(Recovery, FolderThatCannotBePutRightIsLeftAsItIs)
{
    // Apart from the journal, every case holds an ordinary interrupted import that could be
    // finished or undone, so an unchanged folder means the tool stopped before either.
    const Unrecoverable cases[] = {
        {"in use",
         {{journal, wholeJournal}},
         true,
         ": in use by another hearthledger-data command; nothing done"},
        {"journal a folder",
         {{journal, "dir:"}},
         false,
         "/" + journal +
             ": a folder has the name of the tool's journal, and is not one; remove it (rm -r) "
             "and run the command again"},
        {"journal a link",
         {{journal, "link:../outside/journal"}},
         false,
         "/" + journal +
             ": a symbolic link has the name of the tool's journal, and is not one; remove it "
             "(rm) and run the command again"},
        // A FIFO is never opened for reading in a way that waits for a writer.
        {"journal a FIFO",
         {{journal, "fifo:"}},
         false,
         "/" + journal +
             ": a FIFO has the name of the tool's journal, and is not one; remove it (rm) and "
             "run the command again"},
    };
    for (const Unrecoverable& c : cases) {
        ScratchFolder s;
        std::string dir = s.path("data"), src = s.path("src");
        // The link case points at this whole, valid journal. A tool that followed the link would
        // finish the import and change the folder, which the snapshot would show.
        lay(s.path("outside"), {{"journal", wholeJournal}});
        lay(dir, with(with(oldSet, temporaries), c.entries));
        lay(src, {{"series.csv", "year,taxinc\n1966,1\n"}});
        // The folder itself is opened, since the lock is taken on it and not on a file inside; no
        // entry is added that the comparison would have to leave out.
        int held = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        // An flock belongs to the open file description, so the lock held here conflicts with one
        // the tool takes through its own open of the folder. In the other cases the folder is open
        // but unlocked.
        ASSERT_TRUE(held >= 0 && (!c.locked || flock(held, LOCK_EX) == 0));
        // Taken once for all three commands: each must leave the folder as it was, so the next one
        // starts from the same state without laying it again.
        std::map<std::string, Entry> before = snapshot(dir);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"import", src, dir}, {"export", dir, src}, {"check", dir}}) {
            Outcome r = runToolWithin(args, 60); // a hang shows as status -1
            std::string what = std::string(c.what) + ", " + args[0];
            EXPECT_EQ(r.status, 2) << what;
            // The message is the same whichever command runs, and it is the only line: no recovery
            // is reported along with the refusal.
            EXPECT_EQ(r.err, dir + c.said + "\n") << what;
            // An empty standard output shows that the command did not begin its own work after
            // refusing the folder.
            EXPECT_EQ(r.out, "") << what;
            EXPECT_EQ(snapshot(dir), before) << what;
        }
        // Closing the descriptor gives up the lock, and it comes after the last command because
        // the lock has to hold through all three.
        close(held);
    }
}

} // namespace
} // namespace tooltest
