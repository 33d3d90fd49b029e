// The journal's text and the tool's naming of its own files. The temporary of a file is
// derived from the file's name, so the journal lists the names alone and every rename it
// asks for stays inside the folder, between two names of the tool's own patterns.
#include "folder/journal.h"

#include "table/sources.h"

#include "data/catalogue.h"
#include "data/source_record.h"

#include <algorithm>

namespace hl::tool {
namespace {

constexpr std::string_view header = "hearthledger-data journal of an ";
constexpr std::string_view temporaryTag = "hearthledger";
constexpr std::string_view removal = "removed ";

const std::vector<std::string>& writtenNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all(seriesFiles().begin(), seriesFiles().end());
        all.push_back(seriesSource());
        for (int m = 0; m < balanceYears; ++m) {
            all.push_back(balanceFile(m));
            all.push_back(balanceSource(balanceFirstYear + m));
        }
        // The source record is renamed with the data files, as part of the set.
        all.emplace_back(sourceRecordName);
        return all;
    }();
    return names;
}

bool allDigits(std::string_view s)
{
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A journal without removals ends as it did before imports had them.
std::string trailer(std::size_t renames, std::size_t removals)
{
    std::string text = "end of " + std::to_string(renames) + " renames";
    return removals ? text + " and " + std::to_string(removals) + " removals" : text;
}

// The lines of text, each without its '\n'; nothing when the text does not end with one.
std::optional<std::vector<std::string_view>> lines(std::string_view text)
{
    if (text.empty() || text.back() != '\n') return {};
    std::vector<std::string_view> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

} // namespace

std::string temporaryName(std::string_view name)
{
    // The record's temporary is named as the viewer's side of the household layer names it.
    if (name == sourceRecordName) return std::string(sourceRecordTemporary);
    std::string tmp(".");
    tmp.append(name).append(".").append(temporaryTag).append(".tmp");
    return tmp;
}

bool isWrittenName(std::string_view name)
{
    const std::vector<std::string>& names = writtenNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

const std::vector<std::string>& removableNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all(seriesFiles().begin(), seriesFiles().end());
        for (int m = 0; m < balanceYears; ++m) all.push_back(balanceFile(m));
        all.emplace_back(sourceRecordName);
        return all;
    }();
    return names;
}

bool isRemovableName(std::string_view name)
{
    const std::vector<std::string>& names = removableNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isTemporary(std::string_view entry)
{
    constexpr std::string_view end = ".tmp";
    if (entry == sourceRecordTemporary) return true;
    if (entry.size() <= 1 + end.size() || entry[0] != '.' || !entry.ends_with(end)) return false;
    std::string_view middle = entry.substr(1, entry.size() - 1 - end.size()); // NAME.TAG
    std::size_t dot = middle.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string_view tag = middle.substr(dot + 1);
    return isWrittenName(middle.substr(0, dot)) && (tag == temporaryTag || allDigits(tag));
}

std::string journalText(const Journal& journal)
{
    std::string text = std::string(header) + journal.command + "\n";
    for (const std::string& name : journal.names) text += name + "\n";
    for (const std::string& name : journal.removed) text.append(removal).append(name) += "\n";
    return text + trailer(journal.names.size(), journal.removed.size()) + "\n";
}

std::optional<Journal> readJournal(std::string_view text)
{
    std::optional<std::vector<std::string_view>> l = lines(text);
    if (!l || l->size() < 2 || !l->front().starts_with(header)) return {};
    Journal journal{std::string(l->front().substr(header.size())), {}, {}};
    if (journal.command != "import" && journal.command != "export") return {};
    for (std::size_t i = 1; i + 1 < l->size(); ++i) {
        const std::string_view line = (*l)[i];
        if (line.starts_with(removal) && journal.command == "import" &&
            isRemovableName(line.substr(removal.size()))) {
            journal.removed.emplace_back(line.substr(removal.size()));
            continue;
        }
        // The renames come first: a rename after a removal is no journal the tool wrote.
        if (!isWrittenName(line) || !journal.removed.empty()) return {};
        journal.names.emplace_back(line);
    }
    if (l->back() != trailer(journal.names.size(), journal.removed.size())) return {};
    return journal;
}

} // namespace hl::tool
