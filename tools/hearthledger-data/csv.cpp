// The CSV reader: the file read whole, cut into lines, each line cut into cells.
#include "csv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace hl::tool {
namespace {

// On a failed read text may hold the part that came before the failure; the false result tells the
// caller not to use it.
bool readWhole(const std::string& path, std::string& text, Problems& problems)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        problems.in(path, std::string("cannot open: ") + std::strerror(errno));
        return false;
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // fread gives 0 both at the end of the file and on an error, and ferror tells them apart.
    // errno is saved next because fclose may change it.
    bool failed = std::ferror(f);
    int err = errno;
    std::fclose(f);
    if (failed) problems.in(path, std::string("cannot read: ") + std::strerror(err));
    return !failed;
}

// The result is a view into the same characters, so it lives no longer than they do.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A quoted cell from the opening quote at s[at]; at ends after the closing quote.
bool quoted(std::string_view s, std::size_t& at, std::string& cell)
{
    // A doubled quote stands for one: "a ""b""" gives a "b". Commas and blanks inside the quotes
    // are kept as they are.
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
bool cells(std::string_view line, std::vector<std::string>& out)
{
    std::size_t at = 0;
    while (true) {
        // This comma is only a first guess, as it may lie inside quotes. For "a,b", c it is at
        // index 2; quoted then moves q to 5, just past the closing quote, and the search from
        // there finds the real end.
        std::size_t end = line.find(',', at);
        std::string_view raw = trim(line.substr(at, end == line.npos ? line.npos : end - at));
        if (raw.empty() || raw.front() != '"') {
            out.emplace_back(raw);
        } else {
            std::size_t q = line.find('"', at);
            std::string cell;
            if (!quoted(line, q, cell)) return false;
            end = line.find(',', q);
            if (!trim(line.substr(q, end == line.npos ? line.npos : end - q)).empty()) return false;
            out.push_back(cell);
        }
        // A comma at the end of the line goes round once more and adds an empty cell, so "a," has
        // two cells.
        if (end == line.npos) return true;
        at = end + 1;
    }
}

} // namespace

// A bad line is reported and left out while reading goes on, so one pass lists every bad line. A
// file that cannot be read gives no rows and a problem.
std::vector<Row> readCsv(const std::string& path, Problems& problems)
{
    std::vector<Row> rows;
    std::string text;
    if (!readWhole(path, text, problems)) return rows;
    std::string_view rest = text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    // Blank lines are skipped below but still numbered, so that a row's number is its line in the
    // file.
    for (int number = 1; !rest.empty(); ++number) {
        // Lines are cut before quotes are looked at, so a quoted cell cannot run over a line end;
        // it is reported as not closed.
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == rest.npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trim(line).empty()) continue;
        Row row{number, {}};
        if (cells(line, row.cells))
            rows.push_back(row);
        else
            problems.at(path, number, "a quoted cell is not closed, or text follows its quote");
    }
    return rows;
}

// Cells are joined as they are, without quoting, so they must hold no commas, quotes or line ends
// if readCsv is to give them back.
std::string csvLine(const std::vector<std::string>& cells)
{
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + cells[i];
    return out + '\n';
}

} // namespace hl::tool
