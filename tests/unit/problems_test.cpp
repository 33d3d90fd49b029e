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

// Notes are capped as problems are, counted apart from them and in their own word: a flood
// of total rows says a few lines, and is no refusal.
TEST(Problems, NotesAreCappedAsProblemsAreAndApartFromThem)
{
    Problems problems;
    for (const char* file : {"a.csv", "b.csv"}) {
        SourceProblems of(problems, file);
        for (int line = 1; line <= 25; ++line)
            problems.note(std::string(file) + ":" + std::to_string(line) + ": bad");
    }
    problems.note("SRC: files left alone: 'x.csv'");

    std::vector<std::string> expected = badLines("a.csv", 1, 20);
    expected.push_back("\xE2\x80\xA6 and 5 more notes in a.csv");
    for (const std::string& l : badLines("b.csv", 1, 10)) expected.push_back(l);
    expected.push_back("\xE2\x80\xA6 and 15 more notes in b.csv");
    expected.push_back("SRC: files left alone: 'x.csv'");
    EXPECT_EQ(problems.notes.listed(), expected);
    EXPECT_FALSE(problems.any());
    EXPECT_EQ(problems.found(), 0u);
}

// The bounds as the messages write them.
TEST(Problems, BoundsAreWrittenAsTheMessagesSayThem)
{
    EXPECT_EQ(hl::tool::grouped(20), "20");
    EXPECT_EQ(hl::tool::grouped(32767), "32,767");
    EXPECT_EQ(hl::tool::grouped(1000000), "1,000,000");
    EXPECT_EQ(hl::tool::sizeText(1LL << 30), "1 GiB");
    EXPECT_EQ(hl::tool::sizeText(64LL << 20), "64 MiB");
    EXPECT_EQ(hl::tool::sizeText(1536), "1536 bytes");
}

} // namespace
