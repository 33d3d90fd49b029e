// The test workbooks, zipped by libzip from texts held in memory.
#include "support/workbooks.h"

#include <zip.h>

#include <stdexcept>

namespace hl::test {

// Builds small ODS and XLSX packages as strings and writes them to disk as zip files. makeOds and
// makeXlsx wrap the caller's fragments in the fixed XML around them and hand the parts to makeZip,
// which adds them in list order. The fragments go in unescaped, so they must already be
// well-formed XML. libzip reads the bytes only in zip_close, so the entries have to outlive that
// call; the lists passed here last until makeZip returns.
void makeZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE drops what an archive already at this path held, so a second call replaces it
    // and adds nothing to it.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) throw std::runtime_error("cannot make the zip file " + path);
    for (const ZipEntry& e : entries) {
        // The last argument, 0, leaves the buffer with the caller: libzip neither copies nor frees
        // it.
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        // With ZIP_FL_OVERWRITE a name given twice replaces the earlier entry instead of failing.
        const zip_int64_t at = zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE);
        if (at < 0) {
            zip_discard(z);
            throw std::runtime_error("cannot add " + e.name + " to " + path);
        }
        // The fastest deflate, as the large entries of the tests are made anew each run.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(at),
                                 e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, e.stored ? 0 : 1);
    }
    // Compression and writing happen here, so a full disk or a bad folder shows up now. A failed
    // zip_close leaves the handle open, and zip_discard then releases it.
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error("cannot write the zip file " + path);
    }
}

void makeOds(const std::string& path, const std::string& tables, bool storedContent,
             const std::string& manifest)
{
    const std::string content =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
        R"(xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0">)"
        R"(<office:body><office:spreadsheet>)" +
        tables + "</office:spreadsheet></office:body></office:document-content>";
    const std::string plain =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0">)"
        R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
        R"(</manifest:manifest>)";
    // An empty manifest argument means the plain one, which lists content.xml alone. The mimetype
    // comes first and uncompressed so that a reader can tell the format from the raw start of the
    // file.
    makeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", true},
                   {"content.xml", content, storedContent},
                   {"META-INF/manifest.xml", manifest.empty() ? plain : manifest}});
}

void makeXlsx(const std::string& path, const std::string& name, const std::string& rows,
              const std::string& styles, const std::string& strings, bool system1904)
{
    const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    // Serves twice: as the namespace of the r: prefix in workbook.xml, and as the stem of the
    // three relationship types, such as rel + "/styles".
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The sheet is found in two steps: r:id="rId1" in workbook.xml names the relationship whose
    // target is the sheet part. Relative targets count from xl/, so worksheets/sheet1.xml is
    // xl/worksheets/sheet1.xml, while the shared strings have a target from the package root.
    // Change an id or a part name in both places.
    makeZip(
        path,
        {{"[Content_Types].xml",
          R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Override PartName="/xl/workbook.xml" ContentType="application/)"
          R"(vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>)"},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" Type=")" +
              rel +
              R"(/worksheet" Target="worksheets/sheet1.xml"/>)"
              R"(<Relationship Id="rId2" Type=")" +
              rel +
              R"(/styles" Target="styles.xml"/>)"
              R"(<Relationship Id="rId3" Type=")" +
              rel +
              R"(/sharedStrings" Target="/xl/sharedStrings.xml"/>)"
              "</Relationships>"},
         {"xl/workbook.xml", "<workbook " + ns + " xmlns:r=\"" + rel + "\"><workbookPr" +
                                 (system1904 ? " date1904=\"1\"" : "") +
                                 "/><sheets><sheet name=\"" + name +
                                 "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/styles.xml", "<styleSheet " + ns + ">" + styles + "</styleSheet>"},
         {"xl/sharedStrings.xml", "<sst " + ns + ">" + strings + "</sst>"},
         {"xl/worksheets/sheet1.xml",
          "<worksheet " + ns + "><sheetData>" + rows + "</sheetData></worksheet>"}});
}

} // namespace hl::test
