// Imports of a changed household into a folder holding the old one, each killed with SIGKILL
// at a random instant of its run; then one check. Every time the folder must hold exactly
// the old set or exactly the new one, byte for byte, with nothing of the tool left, and each
// data file must have been whole, old or new, before the check put the folder right.
// HL_IMPORT_KILLS sets the number of imports killed (300 by default), HL_IMPORT_KILL_SEED
// the seed of the instants (printed, so that a failing run can be repeated), and
// HL_IMPORT_KILL_DIR the folder the test works in: by default a memory file system where
// there is one, since a killed process leaves the folder as the next process sees it on any
// file system, and syncs to a disk would make each import many times longer.
#include "tool.h"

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

namespace tooltest {
namespace {
namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

long long setting(const char* name, long long otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoll(value) : otherwise;
}

// The import of src into dir, started as a process of its own that prints nowhere.
pid_t startImport(const std::string& src, const std::string& dir)
{
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(HL_DATA_TOOL, HL_DATA_TOOL, "import", src.c_str(), dir.c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

void lay(const std::string& dir, const Files& files)
{
    fs::remove_all(dir);
    makeFolder(dir);
    for (const auto& [name, bytes] : files) writeFile(dir + "/" + name, bytes);
}

// Every value of every data file one cent (or hundredth of a kWh) more, as sources in src.
void changedSources(const Files& old, const Scratch& s, const std::string& src)
{
    Files changed;
    for (const auto& [name, bytes] : old) {
        std::vector<std::int32_t> vs = values(bytes);
        for (std::int32_t& v : vs) ++v;
        changed[name] = bytesOf(vs);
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

struct Tally {
    int untouched = 0, undone = 0, finished = 0, whole = 0;
};

bool startsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

TEST(Kill, ImportKilledAtAnyInstantLeavesTheOldSetOrTheNew)
{
    Scratch s(workFolder());
    std::string data = s.path("data"), src = s.path("src");
    ASSERT_EQ(runTool({"import", HL_SAMPLE, s.path("old")}).status, 0);
    const Files old = contents(s.path("old"));
    changedSources(old, s, src);
    ASSERT_EQ(runTool({"import", src, s.path("new")}).status, 0);
    const Files changed = contents(s.path("new"));
    ASSERT_EQ(old.size(), 55u);
    ASSERT_EQ(changed.size(), 55u);
    for (const auto& [name, bytes] : old)
        ASSERT_NE(changed.at(name), bytes) << name << " must differ between the two sets";

    const long long kills = setting("HL_IMPORT_KILLS", 300);
    const auto seed = static_cast<unsigned>(setting("HL_IMPORT_KILL_SEED", std::random_device{}()));
    std::mt19937 random(seed);
    // Instants from the start of the process to a quarter past its end, in microseconds.
    const std::chrono::microseconds took = importTime(src, data, old);
    std::uniform_int_distribution<long long> instant(0, took.count() * 5 / 4);
    Tally tally;
    for (long long k = 0; k < kills; ++k) {
        lay(data, old);
        long long at = instant(random);
        SCOPED_TRACE("kill " + std::to_string(k) + " at " + std::to_string(at) +
                     " us; HL_IMPORT_KILL_SEED=" + std::to_string(seed));
        pid_t pid = startImport(src, data);
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        Files left = contents(data);
        for (const auto& [name, bytes] : old)
            ASSERT_TRUE(left[name] == bytes || left[name] == changed.at(name))
                << name << " is neither the old file nor the new one before the check";
        Outcome r = runTool({"check", data});
        ASSERT_EQ(r.status, 1) << "the sample's 2001 is short, and every other file whole\n"
                               << r.err;
        Files after = contents(data);
        ASSERT_TRUE(after == old || after == changed)
            << "the folder holds neither the old set nor the new one alone";
        ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), r.err.empty() ? 0 : 1) << r.err;
        if (after == old && r.err.empty()) ++tally.untouched;
        if (after == old && !r.err.empty()) {
            ASSERT_TRUE(startsWith(r.err, data + ": undid an interrupted write: the old files "
                                                 "kept, "))
                << r.err;
            ++tally.undone;
        }
        if (after == changed && !r.err.empty()) {
            ASSERT_TRUE(startsWith(r.err, data + ": finished an interrupted import: ")) << r.err;
            ++tally.finished;
        }
        if (after == changed && r.err.empty()) ++tally.whole;
    }
    std::printf("%lld imports in %s killed within %lld us (seed %u): %d before any file was "
                "written, %d undone, %d finished by the check, %d whole before the kill\n",
                kills, data.c_str(), instant.max(), seed, tally.untouched, tally.undone,
                tally.finished, tally.whole);
}

} // namespace
} // namespace tooltest
