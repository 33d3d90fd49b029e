// Imports of a changed household into a folder holding the old one, each killed with SIGKILL
// at a random instant of its run; then one check. The changed household no longer holds one
// year, whose file its set takes away. Every time the folder must hold exactly the old set or
// exactly the new one, byte for byte, with nothing of the tool left, and each data file must
// have been whole, old or new (or, for the year, gone), before the check put the folder right.
// Both forms of sources are killed so: a folder of CSV files and a workbook; each once with
// every file changed, and once with a few, the others then left as they are and in no journal.
// HL_IMPORT_KILLS sets the number of imports killed (300 by default), HL_IMPORT_KILL_SEED
// the seed of the instants (printed, so that a failing run can be repeated), and
// HL_IMPORT_KILL_DIR the folder the test works in: by default a memory file system where
// there is one, since a killed process leaves the folder as the next process sees it on any
// file system, and syncs to a disk would make each import many times longer.
#include "tool.h"
#include "workbook_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tooltest {
namespace {
namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

long long setting(const char* name, long long otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoll(value) : otherwise;
}

// The command with its two folders (or files), and an option before them when one is given,
// started as a process of its own that prints nowhere.
pid_t startTool(const char* command, const std::string& from, const std::string& to,
                const char* option = nullptr)
{
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<const char*> argv{HL_DATA_TOOL, command};
        if (option) argv.push_back(option);
        for (const char* arg : {from.c_str(), to.c_str(), static_cast<const char*>(nullptr)})
            argv.push_back(arg);
        execv(HL_DATA_TOOL, const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    return pid;
}

// Into a viewer's cache folder (cache): unsynced, each old file taken away before its new one
// is renamed into place.
bool cacheImports = false;

pid_t startImport(const std::string& src, const std::string& dir)
{
    return startTool("import", src, dir, cacheImports ? "--cache" : nullptr);
}

void lay(const std::string& dir, const Files& files)
{
    fs::remove_all(dir);
    makeFolder(dir);
    for (const auto& [name, bytes] : files) writeFile(dir + "/" + name, bytes);
}

// The year the changed household no longer holds.
const std::string goneYear = "sav1995.dat";

// Whether a data file changes: every one, or only the income series (a save that changes a
// few figures, after which the other files hold their new bytes already and stay as they are).
bool changes(const std::string& name, bool every) { return every || name.rfind("inc", 0) == 0; }

// Every value of each data file that changes one cent (or hundredth of a kWh) more, the
// year gone left out, as sources in src (a folder, or a workbook).
void changedSources(const Files& old, const ScratchFolder& s, const std::string& src, bool every)
{
    Files changed;
    for (const auto& [name, bytes] : old) {
        if (name == goneYear) continue;
        std::vector<std::int32_t> vs = valuesOf(bytes);
        if (changes(name, every))
            for (std::int32_t& v : vs) ++v;
        changed[name] = bigEndian(vs);
    }
    lay(s.path("changed"), changed);
    Outcome r = runTool({"export", s.path("changed"), src});
    ASSERT_EQ(r.status, 0) << r.err;
}

std::string workFolder()
{
    const char* chosen = std::getenv("HL_IMPORT_KILL_DIR");
    if (chosen && *chosen) return chosen;
    if (access("/dev/shm", W_OK) == 0 && fs::is_directory("/dev/shm")) return "/dev/shm";
    return fs::temp_directory_path().string();
}

// The middle one of five whole imports, from the start of the process to its end.
std::chrono::microseconds importTime(const std::string& src, const std::string& dir,
                                     const Files& old)
{
    std::vector<std::chrono::microseconds> times;
    for (int i = 0; i < 5; ++i) {
        lay(dir, old);
        auto start = std::chrono::steady_clock::now();
        pid_t pid = startImport(src, dir);
        int status = 0;
        waitpid(pid, &status, 0);
        auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        times.push_back(took);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

struct Sets {
    Files old, changed; // the folder before the import, and after a whole one
};

struct Tally {
    int untouched = 0, undone = 0, finished = 0, whole = 0;
};

void judgeLeft(const std::string& data, const Sets& sets);
void judgeChecked(const std::string& data, const Sets& sets, Tally& tally);

// Imports of src into data holding the old set, each killed at a random instant.
void killImports(const std::string& src, const std::string& data, const Sets& sets)
{
    const long long kills = setting("HL_IMPORT_KILLS", 300);
    const auto seed = static_cast<unsigned>(setting("HL_IMPORT_KILL_SEED", std::random_device{}()));
    std::mt19937 random(seed);
    // Instants from the start of the process to a quarter past its end, in microseconds.
    const std::chrono::microseconds took = importTime(src, data, sets.old);
    std::uniform_int_distribution<long long> instant(0, took.count() * 5 / 4);
    Tally tally;
    long long k = 0;
    for (; k < kills && !::testing::Test::HasFatalFailure(); ++k) {
        lay(data, sets.old);
        long long at = instant(random);
        SCOPED_TRACE("kill " + std::to_string(k) + " at " + std::to_string(at) +
                     " us; HL_IMPORT_KILL_SEED=" + std::to_string(seed));
        pid_t pid = startImport(src, data);
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        judgeLeft(data, sets);
        if (!::testing::Test::HasFatalFailure()) judgeChecked(data, sets, tally);
    }
    std::printf("%lld imports of %s in %s killed within %lld us (seed %u): %d before any file "
                "was written, %d undone, %d finished by the check, %d whole before the kill\n",
                k, src.c_str(), data.c_str(), instant.max(), seed, tally.untouched, tally.undone,
                tally.finished, tally.whole);
}

bool startsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// Whether the new file of a cache folder's import is still to come: the old one taken away,
// the new one whole in its temporary, for the next command to rename into place.
bool toCome(const std::string& data, const std::string& name, const Files& changed)
{
    const auto file = changed.find(name);
    const std::string temporary = data + "/." + name + ".hearthledger.tmp";
    return cacheImports && file != changed.end() && fs::exists(temporary) &&
           readFile(temporary) == file->second;
}

// The folder a killed import left, as a viewer would read it: each data file old or new, or
// in a cache folder, missing while its new one is to come.
void judgeLeft(const std::string& data, const Sets& sets)
{
    const Files left = contents(data);
    for (const auto& [name, bytes] : sets.old) {
        const auto now = left.find(name), changed = sets.changed.find(name);
        const bool isNew = changed == sets.changed.end()
                               ? now == left.end()
                               : now != left.end() && now->second == changed->second;
        const bool missingToCome = now == left.end() && toCome(data, name, sets.changed);
        ASSERT_TRUE((now != left.end() && now->second == bytes) || isNew || missingToCome)
            << name << " is neither the old file nor the new one before the check";
    }
}

// The check after it: one set alone, and no line, or one that says how the set came about.
void judgeChecked(const std::string& data, const Sets& sets, Tally& tally)
{
    Outcome r = runTool({"check", data});
    ASSERT_EQ(r.status, 1) << "the sample's 2001 is short, and every other file whole\n" << r.err;
    Files after = contents(data);
    bool old = after == sets.old;
    ASSERT_TRUE(old || after == sets.changed)
        << "the folder holds neither the old set nor the new one alone";
    if (r.err.empty()) {
        ++(old ? tally.untouched : tally.whole);
        return;
    }
    ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    ASSERT_TRUE(startsWith(r.err, data + (old ? ": undid an interrupted write: the old files kept, "
                                              : ": finished an interrupted import: ")))
        << r.err;
    ++(old ? tally.undone : tally.finished);
}

TEST(Kill, ImportKilledAtAnyInstantLeavesTheOldSetOrTheNew)
{
    for (const bool every : {true, false})
        for (const char* form : {"src", "src.ods"}) {
            SCOPED_TRACE(std::string(form) + (every ? ", every file changed" : ", a few changed"));
            ScratchFolder s(workFolder(), "hearthledger-data-test");
            std::string data = s.path("data"), src = s.path(form);
            ASSERT_EQ(runTool({"import", HL_SAMPLE, s.path("old")}).status, 0);
            Sets sets;
            sets.old = contents(s.path("old"));
            changedSources(sets.old, s, src, every);
            ASSERT_EQ(runTool({"import", src, s.path("new")}).status, 0);
            sets.changed = contents(s.path("new"));
            ASSERT_EQ(sets.old.size(), 55u);
            ASSERT_EQ(sets.changed.size(), 54u);
            ASSERT_EQ(sets.changed.count(goneYear), 0u);
            for (const auto& [name, bytes] : sets.changed)
                ASSERT_EQ(sets.old.at(name) != bytes, changes(name, every))
                    << name << " must differ between the two sets just when it changes";
            killImports(src, data, sets);
            if (HasFatalFailure()) return;
        }
}

// The same into a viewer's cache folder, from a workbook whose save changed a few figures: the
// check after a kill finds one set alone there too.
TEST(Kill, CacheImportKilledAtAnyInstantLeavesTheOldSetOrTheNewAfterTheCheck)
{
    ScratchFolder s(workFolder(), "hearthledger-data-test");
    std::string data = s.path("data"), src = s.path("src.ods");
    ASSERT_EQ(runTool({"import", HL_SAMPLE, s.path("old")}).status, 0);
    Sets sets;
    sets.old = contents(s.path("old"));
    changedSources(sets.old, s, src, false);
    ASSERT_EQ(runTool({"import", src, s.path("new")}).status, 0);
    sets.changed = contents(s.path("new"));
    cacheImports = true;
    killImports(src, data, sets);
    cacheImports = false;
}

// The entries of a workbook, each name with its bytes: two exports of the same folder differ
// only in the times the zip records.
Files entriesOf(const std::string& path)
{
    Files entries;
    for (const ZipPart& p : zipParts(path)) entries[p.name] = p.bytes;
    return entries;
}

// Exports to a workbook that replace an older file, each killed at a random instant: the
// file is the old one or the whole new one, and the only other thing a run may leave is its
// own temporary beside it (.NAME.PID.tmp).
TEST(Kill, WorkbookExportKilledAtAnyInstantLeavesTheOldFileOrTheNew)
{
    ScratchFolder s(workFolder(), "hearthledger-data-test");
    std::string data = s.path("data"), out = s.path("out"), file = out + "/household.ods";
    ASSERT_EQ(runTool({"import", HL_SAMPLE, data}).status, 0);
    ASSERT_EQ(runTool({"export", data, s.path("whole.ods")}).status, 0);
    const Files whole = entriesOf(s.path("whole.ods"));
    ASSERT_EQ(whole.size(), 6u) << "mimetype, content, styles, meta, settings and the manifest";
    const std::string old = "an older workbook";

    const long long kills = setting("HL_IMPORT_KILLS", 300) / 3;
    const auto seed = static_cast<unsigned>(setting("HL_IMPORT_KILL_SEED", std::random_device{}()));
    std::mt19937 random(seed);
    makeFolder(out);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runTool({"export", data, file}).status, 0);
    auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    std::uniform_int_distribution<long long> instant(0, took.count() * 5 / 4);
    int kept = 0, replaced = 0, leftovers = 0;
    for (long long k = 0; k < kills && !HasFatalFailure(); ++k) {
        lay(out, {{"household.ods", old}});
        long long at = instant(random);
        SCOPED_TRACE("kill " + std::to_string(k) + " at " + std::to_string(at) +
                     " us; HL_IMPORT_KILL_SEED=" + std::to_string(seed));
        pid_t pid = startTool("export", data, file);
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        Files left = contents(out);
        bool isOld = left["household.ods"] == old;
        ASSERT_TRUE(isOld || entriesOf(file) == whole) << "neither the old file nor the new one";
        ++(isOld ? kept : replaced);
        left.erase("household.ods");
        const std::string temporary = ".household.ods." + std::to_string(pid) + ".tmp";
        ASSERT_LE(left.size(), 1u);
        if (!left.empty()) {
            ASSERT_EQ(left.begin()->first, temporary);
            ++leftovers;
        }
    }
    std::printf("%lld workbook exports killed within %lld us (seed %u): %d left the old file, "
                "%d the new one, %d a temporary\n",
                kills, instant.max(), seed, kept, replaced, leftovers);
}

} // namespace
} // namespace tooltest
