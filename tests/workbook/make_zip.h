// Zip files for the tests, written with libzip: entries deflated or stored, in the order given.
#pragma once

#include <string>
#include <vector>

namespace wbtest {

struct Entry {
    std::string name, bytes;
    bool stored = false; // kept as it is, not deflated
};

void makeZip(const std::string& path, const std::vector<Entry>& entries);

// An ODS workbook of the content.xml body given (the office:spreadsheet's tables), with the
// mimetype first and stored, and a plain manifest unless one is given.
void makeOds(const std::string& path, const std::string& tables, bool storedContent = false,
             const std::string& manifest = "");

// An XLSX workbook of one sheet named name, whose sheetData is rows; with the styles
// part's cellXfs (its numFmts before) and the shared strings given, and date1904 when asked.
void makeXlsx(const std::string& path, const std::string& name, const std::string& rows,
              const std::string& styles = "", const std::string& strings = "",
              bool system1904 = false);

// A fresh folder for one test, removed with what is in it at the end.
class Folder {
  public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    [[nodiscard]] std::string path(const std::string& name) const { return root + "/" + name; }

  private:
    std::string root;
};

} // namespace wbtest
