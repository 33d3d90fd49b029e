// Export through the command itself (it writes the source folder or the workbook), import
// through the readers of each source, which is what the import command runs before it writes.
#include "round_trip.h"

#include "breach.h"

#include "commands/export.h"
#include "readers/csv_sources.h"
#include "readers/workbook.h"
#include "rules/import_rules.h"

#include <vector>

namespace hl::fuzz {
namespace {

// Appends to out what the import rules make of the sources at src. When the reader returns false
// the rules are skipped and out stays empty, so callers look at problems first.
void importAll(const std::filesystem::path& src, Form form, std::vector<tool::OutFile>& out,
               tool::Problems& problems)
{
    tool::Sources sources;
    tool::Reading reading;
    // Both workbook forms go to the same reader, which gets only the path and not the form.
    bool read = form == Form::csv ? tool::readFolderSources(src, sources, problems)
                                  : tool::readWorkbook(src, sources, problems);
    if (read) tool::importSources(sources, reading, out, problems);
}

// The export command receives nothing but paths, so this name is what tells it which form is
// wanted.
const char* targetName(Form form)
{
    switch (form) {
    case Form::ods:
        return "household.ods";
    case Form::xlsx:
        return "household.xlsx";
    case Form::csv:
        break;
    }
    return "sources";
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
}

} // namespace

Files exportThenImport(const Files& files, Form form)
{
    const std::filesystem::path data = scratch() / "data", src = scratch() / targetName(form);
    writeFolder(data, files);
    // The scratch folder outlives one input, so sources left by the previous export could
    // otherwise be imported with the new ones.
    std::filesystem::remove_all(src);
    if (tool::runExport(data, src) != 0)
        breach(std::string("export to ") + targetName(form) +
               " refused data files it should write");
    tool::Problems problems;
    std::vector<tool::OutFile> out;
    importAll(src, form, out, problems);
    if (problems.any()) breach("import refused what export wrote:" + joined(problems.lines));
    Files back;
    // Moves the bytes out, so out is spent after this loop; of two entries with one name the later
    // would win.
    for (tool::OutFile& f : out) back[f.name] = std::move(f.bytes);
    return back;
}

void expectSame(const Files& want, const Files& got, const std::string& what)
{
    // Two passes: this one finds files missing or different, the next finds files nobody expected.
    // The sizes in the message can be equal, since the contents are compared.
    for (const auto& [name, bytes] : want) {
        auto it = got.find(name);
        if (it == got.end()) breach(what + ": " + name + " is missing");
        if (it->second != bytes)
            breach(what + ": " + name + " holds " + std::to_string(it->second.size()) +
                   " bytes that differ from the " + std::to_string(bytes.size()) + " expected");
    }
    for (const auto& entry : got)
        if (!want.count(entry.first)) breach(what + ": " + entry.first + " was not expected");
}

} // namespace hl::fuzz
