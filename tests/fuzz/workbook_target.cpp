// Fuzz target: the workbook rule and the workbook readers. The input is one workbook file,
// asked about by the rule both programs share, then read and checked as import reads and
// checks it. A file the rule takes for a workbook is one that libzip opens too: the viewer
// and the data tool agree. Either it is refused, and then every message names the file
// ("FILE: ...", "FILE:ENTRY: ..." or "FILE:SHEET!CELL: ..."), or it is imported, and then
// the data files it makes export, as a folder of CSV and as a workbook of the other kind,
// and import back to the same bytes.
#include "breach.h"
#include "round_trip.h"
#include "scratch.h"

#include "readers/workbook.h"
#include "rules/import_rules.h"

#include <cstdio>
#include <utility>

namespace {

void expectNamed(const std::vector<std::string>& messages, const std::string& path)
{
    for (const std::string& m : messages)
        if (m.rfind(path + ":", 0) != 0 || m.size() <= path.size() + 2)
            hl::fuzz::breach("a refusal that does not start with the file's name: " + m);
}

// A workbook the rule takes is no zip that the data tool cannot open.
void expectOpened(const std::vector<std::string>& messages, const std::string& path)
{
    for (const std::string& m : messages)
        if (m == path + ": a truncated or damaged zip file, not a workbook" ||
            m.rfind(path + ": not a workbook", 0) == 0)
            hl::fuzz::breach("the rule takes it for a workbook, the data tool says: " + m);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Export says on standard output what it wrote, the reader names the sheets it leaves
    // alone on the error stream; the fuzzer's report is enough.
    if (!std::freopen("/dev/null", "w", stdout)) hl::fuzz::breach("cannot silence stdout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path folder = hl::fuzz::scratch() / "workbook";
    hl::fuzz::writeFolder(
        folder, {{"household.ods", std::string(reinterpret_cast<const char*>(data), size)}});
    const std::string path = folder / "household.ods";
    hl::tool::Problems problems;
    hl::tool::Sources sources;
    std::vector<hl::tool::OutFile> out;
    hl::tool::Reading reading;
    const hl::tool::WorkbookKind kind = hl::tool::workbookKind(path);
    if (hl::tool::readWorkbook(path, sources, problems))
        hl::tool::importSources(sources, reading, out, problems);
    if (problems.any()) {
        expectNamed(problems.lines, path);
        if (kind != hl::tool::WorkbookKind::none) expectOpened(problems.lines, path);
        return 0;
    }
    hl::fuzz::Files made;
    for (hl::tool::OutFile& f : out) made[f.name] = std::move(f.bytes);
    if (made.empty()) return 0; // sheets that name no series
    // Back through a folder of CSV and through a workbook of the other kind than the one
    // read, so that both writers meet what the fuzzer makes of both readers' inputs, at
    // twice the cost of one round trip rather than three times.
    using hl::fuzz::Form;
    const bool ods = kind == hl::tool::WorkbookKind::ods;
    const std::pair<Form, const char*> forms[] = {
        {Form::csv, "CSV"}, ods ? std::pair{Form::xlsx, "XLSX"} : std::pair{Form::ods, "ODS"}};
    for (const auto& [form, name] : forms)
        hl::fuzz::expectSame(made, hl::fuzz::exportThenImport(made, form),
                             std::string("export to ") + name + " and import of " + path);
    return 0;
}
