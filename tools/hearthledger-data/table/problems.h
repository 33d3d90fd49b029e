// The errors found in the sources or the folders, each "FILE:LINE: what is wrong" (or
// "FILE: what is wrong" where no line is to blame), printed together on the error stream.
// Of one source file at most 20 are kept, and 30 of all the files; the rest are counted and said
// in one line a file after them, so that a folder of floods still writes a few kilobytes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hl::tool {

// The most problems listed of one source file; a file of a thousand bad lines gets these
// and "… and 980 more problems in FILE".
constexpr std::size_t problemsShown = 20;
// The most problems of source files listed in all, however many files have them.
constexpr std::size_t problemsShownInAll = 30;

// "1 file", "2 files": a count and its unit, for the messages.
inline std::string count(long long n, std::string_view unit)
{
    return std::to_string(n) + " " + std::string(unit) + (n == 1 ? "" : "s");
}

struct Problems {
    std::vector<std::string> lines; // the problems kept, in the order they were found
    // The source file the problems now found are of ("" for none: a folder, the journal);
    // set for a while by SourceProblems.
    std::string source;

    void at(const std::string& file, int line, std::string_view what)
    {
        add(file + ":" + std::to_string(line) + ": " + std::string(what));
    }
    void in(const std::string& file, std::string_view what)
    {
        add(file + ": " + std::string(what));
    }
    [[nodiscard]] bool any() const { return !lines.empty(); }
    // Every problem found, those only counted too.
    [[nodiscard]] std::size_t found() const
    {
        std::size_t n = lines.size();
        for (const Held& h : held) n += h.more;
        return n;
    }
    // The lines to print: those kept, and after the last kept of a source that had more, the
    // line that counts the rest.
    [[nodiscard]] std::vector<std::string> listed() const
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out.push_back(lines[i]);
            for (const Held& h : held)
                if (h.more && h.kept && h.lastKept == i) out.push_back(moreLine(h));
        }
        // The files none of whose problems could be kept any more.
        for (const Held& h : held)
            if (h.more && !h.kept) out.push_back(moreLine(h));
        return out;
    }
    void print() const
    {
        for (const std::string& l : listed()) std::fprintf(stderr, "%s\n", l.c_str());
    }

  private:
    struct Held {
        std::string source;
        std::size_t kept = 0, more = 0;
        std::size_t lastKept = 0; // the index in lines of its last problem kept
    };
    std::vector<Held> held;        // one per source file that had problems
    std::size_t keptOfSources = 0; // the problems of source files kept, of every file

    static std::string moreLine(const Held& h)
    {
        return "\xE2\x80\xA6 and " + count(static_cast<long long>(h.more), "more problem") +
               " in " + h.source;
    }

    void add(std::string line)
    {
        if (source.empty()) {
            lines.push_back(std::move(line));
            return;
        }
        Held* h = nullptr;
        for (Held& k : held)
            if (k.source == source) h = &k;
        if (!h) h = &held.emplace_back(Held{source, 0, 0, 0});
        if (h->kept == problemsShown || keptOfSources == problemsShownInAll) {
            ++h->more;
            return;
        }
        lines.push_back(std::move(line));
        ++h->kept;
        ++keptOfSources;
        h->lastKept = lines.size() - 1;
    }
};

// The problems found while it lives are of the source file named: for the CSV file and the
// workbook being read, and for the table the rules check.
class SourceProblems {
  public:
    SourceProblems(Problems& of, std::string file)
        : problems(of), outer(std::exchange(of.source, std::move(file)))
    {
    }
    ~SourceProblems() { problems.source = std::move(outer); }
    SourceProblems(const SourceProblems&) = delete;
    SourceProblems& operator=(const SourceProblems&) = delete;

  private:
    Problems& problems;
    std::string outer;
};

} // namespace hl::tool
