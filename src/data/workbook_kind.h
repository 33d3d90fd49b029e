// What a workbook is, the one rule of both programs: the file is a zip that opens within the
// bounds (data/zip_archive.h, data/zip_entries.h) and either its "mimetype" entry holds the ODS
// type, stored or deflated, or its "[Content_Types].xml" names the main part of a spreadsheet,
// wherever that part is. Its name says nothing.
#pragma once

#include <string>
#include <string_view>

namespace hl {

enum class WorkbookKind { none, ods, xlsx };

// What an ODS workbook's "mimetype" entry holds, and all it holds; its template's is the same
// with "-template" after it.
constexpr std::string_view odsType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view odsTemplateType =
    "application/vnd.oasis.opendocument.spreadsheet-template";

// Whether the file at path is a flat OpenDocument spreadsheet (.fods): one XML file, no zip,
// whose office:document declares a spreadsheet's mimetype (or its template's) near its start.
// Such a file is an ODS workbook to workbookKind.
[[nodiscard]] bool isFlatOds(const char* path);

// The kind of the file at path, none for anything that is no workbook (a folder, a FIFO and
// a device included, which are never read); for an XLSX workbook part is set to the entry of
// its main part.
[[nodiscard]] WorkbookKind workbookKind(const char* path, std::string& part);
[[nodiscard]] WorkbookKind workbookKind(const char* path);

} // namespace hl
