// The errors found in the sources or the folders, each "FILE:LINE: what is wrong" (or
// "FILE: what is wrong" where no line is to blame), printed together on the error stream.
// Of one source file at most 20 are kept, and 30 of all the files; the rest are counted and said
// in one line a file after them, so that a folder of floods still writes a few kilobytes. The
// notes (what was left alone, how a file was read) are kept beside them in the same way.
#pragma once

#include "table/shown_text.h"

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

// A bound as the messages say it, from the constant that enforces it: its digits grouped by
// thousands ("32,767", "1,000,000").
inline std::string grouped(long long n)
{
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (n < 0 ? "-" : "") + out;
}

// A size in bytes as the messages say it: in GiB or MiB where it is a whole number of them
// ("1 GiB", "64 MiB"), else in bytes.
inline std::string sizeText(long long bytes)
{
    constexpr long long mib = 1LL << 20, gib = 1LL << 30;
    if (bytes >= gib && bytes % gib == 0) return std::to_string(bytes / gib) + " GiB";
    if (bytes >= mib && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
    return count(bytes, "byte");
}

// Lines kept as problems are: those of a source file (source not empty) at most
// problemsShown of the file and problemsShownInAll of every file, the rest counted, in one
// line a file "… and 980 more problems in FILE" (unit "problem"); those of no source file all.
class CappedLines {
  public:
    explicit CappedLines(std::string_view lineUnit) : unit(lineUnit) {}

    std::vector<std::string> lines; // the lines kept, in the order they were found

    void add(const std::string& source, std::string line)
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
    [[nodiscard]] bool any() const { return !lines.empty(); }
    // Every line found, those only counted too.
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
        // The files none of whose lines could be kept any more.
        for (const Held& h : held)
            if (h.more && !h.kept) out.push_back(moreLine(h));
        return out;
    }
    void print() const
    {
        for (const std::string& l : listed()) printShown(stderr, l);
    }

  private:
    struct Held {
        std::string source;
        std::size_t kept = 0, more = 0;
        std::size_t lastKept = 0; // the index in lines of its last line kept
    };
    std::string_view unit;         // what a line is, for the count: "problem", "note"
    std::vector<Held> held;        // one per source file that had lines
    std::size_t keptOfSources = 0; // the lines of source files kept, of every file

    [[nodiscard]] std::string moreLine(const Held& h) const
    {
        return "\xE2\x80\xA6 and " +
               count(static_cast<long long>(h.more), "more " + std::string(unit)) + " in " +
               h.source;
    }
};

// The problems of an import, and beside them its notes: what was left alone (sheets, files,
// columns, total rows) and how a file was read (its encoding), capped the same way and printed
// before the problems. Every reader and rule says a note here, none on the error stream itself.
struct Problems : CappedLines {
    Problems() : CappedLines("problem") {}

    // The source file the problems and notes now found are of ("" for none: a folder, the
    // journal); set for a while by SourceProblems.
    std::string source;
    CappedLines notes{"note"};

    void at(const std::string& file, int line, std::string_view what)
    {
        add(source, file + ":" + std::to_string(line) + ": " + std::string(what));
    }
    void in(const std::string& file, std::string_view what)
    {
        add(source, file + ": " + std::string(what));
    }
    // A note, "PLACE: what was done", of the source file now read.
    void note(std::string line) { notes.add(source, std::move(line)); }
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
