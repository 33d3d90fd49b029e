// The CSV reader: the file read whole (up to the bound), cut into lines, each line cut into
// cells by the separator found in the header row.
#include "readers/csv.h"

#include "readers/amount_text.h"
#include "readers/text_encoding.h"

#include "data/file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace hl::tool {
namespace {

std::string reason(int err) { return std::strerror(err); }

// Reads at most limit + 1 bytes of fd into text, so that a longer file is known as such. The
// room first made is the size the file had (sources are small beside the bound); a file that
// grew since is read on to the bound.
bool readBounded(int fd, std::size_t sizeSeen, std::string& text, std::size_t limit, int& err)
{
    std::size_t room = std::min(sizeSeen, limit) + 1, got = 0;
    for (;;) {
        text.resize(room);
        got += readUpTo(fd, text.data() + got, room - got, err);
        if (err != 0 || got < room || room == limit + 1) break;
        room = limit + 1;
    }
    text.resize(got);
    return err == 0;
}

bool notRegular(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool readWhole(const std::string& path, std::string& text, Problems& problems)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        // A socket cannot be opened at all; it is named for what it is.
        problems.in(path, notRegular(path) ? "not a regular file" : "cannot open: " + reason(err));
        return false;
    }
    struct stat st {};
    int err = 0;
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool read =
        regular && readBounded(fd, static_cast<std::size_t>(st.st_size), text, csvLimit, err);
    ::close(fd);
    if (!regular)
        problems.in(path, "not a regular file");
    else if (!read)
        problems.in(path, "cannot read: " + reason(err));
    else if (text.size() > csvLimit)
        problems.in(path, "larger than " + sizeText(csvLimit) + " (" + std::to_string(csvLimit) +
                              " bytes), the most a CSV source may hold");
    return regular && read && text.size() <= csvLimit;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The separator of the header line: the most frequent of comma, semicolon, tab and '|'
// outside quotes; none (0) in a line of one cell, such as a title typed above the header.
char separatorOf(std::string_view header)
{
    int commas = 0, semicolons = 0, tabs = 0, bars = 0;
    bool inQuotes = false;
    for (char c : header) {
        inQuotes = c == '"' ? !inQuotes : inQuotes;
        if (inQuotes) continue;
        commas += c == ',';
        semicolons += c == ';';
        tabs += c == '\t';
        bars += c == '|';
    }
    if (tabs > commas && tabs > semicolons && tabs > bars) return '\t';
    if (bars > commas && bars > semicolons) return '|';
    if (commas + semicolons == 0) return 0;
    return semicolons > commas ? ';' : ',';
}

// Excel's way of keeping a cell as text, ="01/01/1991": the text inside, its doubled quotes
// single. Other cells as they are.
void unwrapFormulaText(std::string& cell)
{
    if (cell.size() < 3 || !cell.starts_with("=\"") || cell.back() != '"') return;
    std::string inner;
    for (std::size_t at = 2; at + 1 < cell.size(); ++at) {
        if (cell[at] == '"' && (at + 2 >= cell.size() || cell[++at] != '"')) return;
        inner += cell[at];
    }
    cell = std::move(inner);
}

// A quoted cell from the opening quote at s[at]; at ends after the closing quote.
bool quoted(std::string_view s, std::size_t& at, std::string& cell)
{
    for (++at; at < s.size(); ++at) {
        if (s[at] != '"')
            cell += s[at];
        else if (at + 1 < s.size() && s[at + 1] == '"')
            cell += s[++at];
        else
            break;
    }
    if (at >= s.size()) return false;
    ++at;
    return true;
}

// The cells of one line; false when a quote is not closed or text follows a closing quote.
bool cells(std::string_view line, char sep, std::vector<std::string>& out)
{
    std::size_t at = 0;
    while (true) {
        std::size_t end = line.find(sep, at);
        std::string_view raw = trim(line.substr(at, end == line.npos ? line.npos : end - at));
        if (raw.empty() || raw.front() != '"') {
            unwrapFormulaText(out.emplace_back(raw));
        } else {
            std::size_t q = line.find('"', at);
            std::string cell;
            if (!quoted(line, q, cell)) return false;
            end = line.find(sep, q);
            if (!trim(line.substr(q, end == line.npos ? line.npos : end - q)).empty()) return false;
            unwrapFormulaText(out.emplace_back(std::move(cell)));
        }
        // Past the bound the line is refused, so its other cells need not be cut.
        if (end == line.npos || out.size() > csvLineCells) return true;
        at = end + 1;
    }
}

TableRow rowOf(int number, std::vector<std::string>& texts)
{
    TableRow row{number, {}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Cell::Kind kind = texts[i].empty() ? Cell::blank : Cell::text;
        row.cells.push_back({kind, std::move(texts[i]), {0, 0, 0}, static_cast<int>(i)});
    }
    return row;
}

// The decimal mark of the table's amounts, decided from all its cells (or as asked); where
// they contradict each other, the problem, said once and first of the file's, and the mark of
// the first amount that reads one way only, under which the rules then list what fails.
char markOf(const Table& table, char sep, std::optional<char> asked, Problems& problems)
{
    std::vector<std::string_view> texts;
    std::vector<int> lines;
    for (const TableRow& row : table.rows)
        for (const Cell& c : row.cells) {
            texts.push_back(c.value);
            lines.push_back(row.number);
        }
    const MarkChoice choice = decimalMarkOf(texts, sep, asked);
    if (choice.mark) return *choice.mark;
    if (choice.unsettled) {
        problems.at(table.file, lines[choice.setting], markUnsettled(texts[choice.setting]));
        return '.';
    }
    problems.at(table.file, lines[choice.breaking],
                markConflict(texts[choice.breaking], texts[choice.setting], lines[choice.setting]));
    return parseShownAmount(texts[choice.setting], '.').hundredths ? '.' : ',';
}

} // namespace

std::optional<Table> readCsv(const std::string& path, Problems& problems,
                             std::optional<char> decimalMark)
{
    SourceProblems of(problems, path);
    std::string bytes;
    if (!readWhole(path, bytes, problems)) return {};
    std::optional<DecodedText> text = decodeCsvBytes(path, bytes, problems);
    if (!text) return {};
    if (std::optional<std::string> note = encodingNote(path, text->encoding))
        problems.note(std::move(*note));
    Table table{path, {}, {}, true, '.'};
    std::string_view rest = text->utf8;
    char sep = 0;
    bool whole = true;
    std::size_t held = 0; // the cells of the rows kept
    for (int number = 1; !rest.empty(); ++number) {
        // A line ends in LF, CRLF or CR alone (as older Macs save), mixed or not.
        std::size_t end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        const bool crlf = end != rest.npos && rest.substr(end, 2) == "\r\n";
        rest.remove_prefix(end == rest.npos ? rest.size() : end + (crlf ? 2 : 1));
        if (trim(line).empty()) continue;
        if (!sep) sep = separatorOf(line);
        std::vector<std::string> texts;
        if (!cells(line, sep ? sep : ',', texts)) {
            problems.at(path, number, "a quoted cell is not closed, or text follows its quote");
            whole = false;
        } else if (texts.size() > csvLineCells) {
            problems.at(path, number,
                        "more than " + grouped(csvLineCells) + " cells in the line, not read");
            return {};
        } else if (held + texts.size() > csvFileCells) {
            problems.at(path, number,
                        "more than " + grouped(csvFileCells) + " cells in the file, not read");
            return {};
        } else if (TableRow row = rowOf(number, texts); reach(row) > 0) {
            held += row.cells.size();
            table.rows.push_back(std::move(row));
        }
    }
    if (!whole) return {};
    table.separator = sep;
    table.decimalMark = markOf(table, sep, decimalMark, problems);
    return table;
}

std::string csvLine(const std::vector<std::string>& cells)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + cells[i];
    return out + '\n';
}

} // namespace hl::tool
