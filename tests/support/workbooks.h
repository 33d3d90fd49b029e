// Workbooks for the tests, zipped with libzip: entries deflated or stored, in the order given.
#pragma once

#include <string>
#include <vector>

namespace hl::test {

struct ZipEntry {
    std::string name, bytes;
    bool stored = false; // kept as it is, not deflated
};

// Throws std::runtime_error when libzip cannot write it.
void makeZip(const std::string& path, const std::vector<ZipEntry>& entries);

// An ODS workbook of the content.xml body given (the office:spreadsheet's tables), with the
// mimetype first and stored, and a plain manifest unless one is given.
void makeOds(const std::string& path, const std::string& tables, bool storedContent = false,
             const std::string& manifest = "");

// An XLSX workbook of one sheet named name, whose sheetData is rows; with the styles
// part's cellXfs (its numFmts before) and the shared strings given, and date1904 when asked.
void makeXlsx(const std::string& path, const std::string& name, const std::string& rows,
              const std::string& styles = "", const std::string& strings = "",
              bool system1904 = false);

} // namespace hl::test
