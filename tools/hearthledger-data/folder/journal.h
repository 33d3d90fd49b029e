// The tool's own files in a folder it writes a set of files into: a temporary file per file
// of the set, and the journal of the renames that put the temporaries in place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hl::tool {

// The journal's name in the folder, and the temporary name of a file of the set.
constexpr std::string_view journalName = ".hearthledger-data.journal";
[[nodiscard]] std::string temporaryName(std::string_view name);

// A name the tool writes: a data file of the catalogue or a source that export writes.
[[nodiscard]] bool isWrittenName(std::string_view name);

// A name an import may take away with its set: a data file of the catalogue, or the source
// record. Sources, and every other name, are never removed.
[[nodiscard]] bool isRemovableName(std::string_view name);
[[nodiscard]] const std::vector<std::string>& removableNames();

// A temporary of the tool: the temporary name of a written name, or ".NAME.PID.tmp", the
// temporary of a file renamed into place alone. Nothing else in a folder is.
[[nodiscard]] bool isTemporary(std::string_view entry);

struct Journal {
    std::string command;              // "import" or "export", the command that wrote it
    std::vector<std::string> names;   // the files of the set, each renamed from its temporary
    std::vector<std::string> removed; // an import's: files its set no longer holds
};

// The whole journal text: a header naming the command, a name a line, each removal as
// "removed NAME", and a trailer with the counts. A text without the trailer, or with anything
// not written so, is no journal.
[[nodiscard]] std::string journalText(const Journal& journal);
[[nodiscard]] std::optional<Journal> readJournal(std::string_view text);

} // namespace hl::tool
