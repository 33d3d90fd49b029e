// The problems an import lists: at most 20 of one source file and 30 of all of them, the rest
// counted in one line a file, after its last problem listed or, where none of its own could be
// listed, at the end.
#include "table/problems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hl::tool::Problems;
using hl::tool::SourceProblems;

void addBadLines(Problems& problems, const std::string& file, int n)
{
    SourceProblems of(problems, file);
    for (int line = 1; line <= n; ++line) problems.at(file, line, "bad");
}

std::vector<std::string> badLines(const std::string& file, int from, int to)
{
    std::vector<std::string> out;
    for (int line = from; line <= to; ++line)
        out.push_back(file + ":" + std::to_string(line) + ": bad");
    return out;
}

TEST(Problems, AtMostTwentyOfAFileAndThirtyOfAllTheRestCounted)
{
    Problems problems;
    addBadLines(problems, "a.csv", 25);
    addBadLines(problems, "b.csv", 25);
    addBadLines(problems, "c.csv", 3);

    std::vector<std::string> expected = badLines("a.csv", 1, 20);
    expected.push_back("\xE2\x80\xA6 and 5 more problems in a.csv");
    for (const std::string& l : badLines("b.csv", 1, 10)) expected.push_back(l);
    expected.push_back("\xE2\x80\xA6 and 15 more problems in b.csv");
    expected.push_back("\xE2\x80\xA6 and 3 more problems in c.csv");
    EXPECT_EQ(problems.listed(), expected);
    EXPECT_EQ(problems.found(), 53u);
}

TEST(Problems, ProblemsOfNoSourceFileAreAlwaysListed)
{
    Problems problems;
    addBadLines(problems, "a.csv", 20);
    addBadLines(problems, "b.csv", 20);
    problems.in("DIR", "in use by another hearthledger-data command");

    std::vector<std::string> expected = badLines("a.csv", 1, 20);
    for (const std::string& l : badLines("b.csv", 1, 10)) expected.push_back(l);
    expected.push_back("\xE2\x80\xA6 and 10 more problems in b.csv");
    expected.push_back("DIR: in use by another hearthledger-data command");
    EXPECT_EQ(problems.listed(), expected);
}

} // namespace
