// The hostile inputs of the support library's table, each run through the tool as a process
// under a memory limit: the tool's own (the least address space in which it imports the
// sample) and 64 MiB. Each ends in a refusal that names its file, says what it is about, keeps
// the data folder as it was and writes a few kilobytes at most, or in an import. The time
// limit is only there to tell a hang from an end; how long each takes is the benchmark's.
#include "tool.h"

#include "support/hostile_files.h"

#include <gtest/gtest.h>

namespace tooltest {
namespace {

constexpr long long mib = 1LL << 20;
constexpr unsigned hang = 120; // seconds: far past any case's time, which is a few at most

#ifndef HL_SANITIZED
// The least address space, in steps of 4 MiB, in which the tool imports the sample.
long long ownMemory()
{
    ScratchFolder s("hearthledger-data-test");
    for (long long limit = 16 * mib; limit < 1024 * mib; limit += 4 * mib) {
        const Outcome r = runToolInMemory({"import", HL_SAMPLE, s.path("data")}, limit, hang);
        std::filesystem::remove_all(s.path("data"));
        if (r.status == 0) return limit;
    }
    return -1;
}
#endif

TEST(HostileFiles, EachRefusedCleanlyOrImportedWithinTheBounds)
{
#ifdef HL_SANITIZED
    // The sanitizers' shadow memory takes terabytes of address space: RLIMIT_AS cannot bound
    // the tool's own memory there, so this build checks every other bound and not that one.
    const long long limit = -1;
#else
    const long long own = ownMemory();
    ASSERT_GT(own, 0) << "the sample does not import within 1 GiB";
    const long long limit = own + 64 * mib;
#endif
    ScratchFolder root("hearthledger-hostile");
    const std::vector<hl::test::HostileCase> cases =
        hl::test::makeHostileFiles(root.root(), HL_SAMPLE);
    for (const hl::test::HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, Entry> before = snapshot(c.dir);
        const Outcome r = runToolInMemory(c.args, limit, hang);
        EXPECT_LE(r.err.size(), c.errBytes);
        if (c.imports) {
            EXPECT_EQ(r.status, 0) << r.err.substr(0, 400);
            continue;
        }
        EXPECT_EQ(r.status, 2) << r.err.substr(0, 400);
        // Every line, the notes as the refusals, names the file, first ("FILE: ..."), or last
        // where it counts the problems not listed ("… and N more problems in FILE"); one says
        // what is wrong.
        for (std::size_t at = 0; at < r.err.size(); at = r.err.find('\n', at) + 1) {
            const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
            EXPECT_TRUE(line.starts_with(c.named) ||
                        (line.starts_with("\u2026 and ") && line.find(c.named) != line.npos))
                << line.substr(0, 400);
        }
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 400);
        EXPECT_EQ(snapshot(c.dir), before);
    }
}

} // namespace
} // namespace tooltest
