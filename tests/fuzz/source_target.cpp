// Fuzz target: the data tool's source parsing. The input is one source (tool_inputs.h),
// read as import reads it. Either it is refused, and then every message is "FILE:LINE: ..."
// with a line the file has, or "FILE: ..." about the whole file, or it is accepted, and then the
// data files it makes export and import back to the same bytes.
#include "breach.h"
#include "round_trip.h"
#include "scratch.h"
#include "tool_inputs.h"

#include "readers/csv.h"
#include "rules/import_rules.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// Lines as an editor counts them, ended by LF, CRLF or CR alone; an empty file still has
// line 1.
int linesOf(std::string_view text)
{
    int ends = 0;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (text[at] == '\n' ||
            (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')))
            ++ends;
    const bool ended = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    return std::max(1, ends + (!text.empty() && !ended ? 1 : 0));
}

// A refusal names the file and its line, "FILE:LINE: what", or the file alone, "FILE: what",
// for a rule about the whole file said once before its lines (its encoding, its date order).
void expectLineMessage(const std::string& message, const std::string& path, int lines)
{
    const std::string_view m = message;
    if (m.substr(0, path.size() + 2) == path + ": ") return;
    std::size_t at = path.size() + 1, digits = 0;
    int line = 0;
    const bool named = m.substr(0, at) == path + ":";
    while (named && at + digits < m.size() && m[at + digits] >= '0' && m[at + digits] <= '9' &&
           digits < 9)
        line = line * 10 + (m[at + digits++] - '0');
    const bool shaped = named && digits > 0 && m.substr(at + digits, 2) == ": ";
    if (!shaped) hl::fuzz::breach("a refusal not of the form FILE:LINE: what: " + message);
    if (line < 1 || line > lines)
        hl::fuzz::breach("a refusal names line " + std::to_string(line) + " of a file of " +
                         std::to_string(lines) + " lines: " + message);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The export command says on standard output what it wrote; the fuzzer's report is enough.
    if (!std::freopen("/dev/null", "w", stdout)) hl::fuzz::breach("cannot silence stdout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const hl::fuzz::Source source = hl::fuzz::readSource({data, size});
    const std::filesystem::path folder = hl::fuzz::scratch() / "source";
    hl::fuzz::writeFolder(folder, {{source.name, source.text}});
    const std::string path = folder / source.name;
    hl::tool::Problems problems;
    std::vector<hl::tool::OutFile> out;
    hl::tool::Reading reading{source.dates, 0};
    if (std::optional<hl::tool::Table> table = hl::tool::readCsv(path, problems); !table)
        ;
    else if (source.year)
        hl::tool::importBalances(*table, source.year, reading, out, problems);
    else
        hl::tool::importSeries(*table, reading, out, problems);
    if (problems.any()) {
        for (const std::string& message : problems.lines)
            expectLineMessage(message, path, linesOf(source.text));
        return 0;
    }
    hl::fuzz::Files made;
    for (hl::tool::OutFile& f : out) made[f.name] = std::move(f.bytes);
    if (made.empty()) return 0; // a header naming no series: nothing to write
    hl::fuzz::expectSame(made, hl::fuzz::exportThenImport(made), "export and import of " + path);
    return 0;
}
