// The workbook rule over the zip as data/zip_entries.h reads it, and Expat. The content types
// are parsed with Expat's own namespace processing and its protection against entity
// amplification, with the nesting and the bytes of one tag bounded and a document type with
// declarations of its own refused, so that a hostile file is no workbook after seconds and
// megabytes.
#include "data/workbook_kind.h"

#include "data/file_read.h"
#include "data/xml_bounds.h"
#include "data/zip_archive.h"
#include "data/zip_entries.h"

// Debian's Expat is built with DTD support, and only then declares the amplification limits.
#define XML_DTD
#include <expat.h>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace hl {
namespace {

constexpr std::size_t mimetypeLimit = 256;

constexpr std::array<std::string_view, 4> mainTypes{
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml",
    "application/vnd.ms-excel.sheet.macroEnabled.main+xml",
    "application/vnd.ms-excel.template.macroEnabled.main+xml"};
constexpr std::string_view contentTypesUri =
    "http://schemas.openxmlformats.org/package/2006/content-types";

// Between a name's URI and its local part: a character no XML 1.0 document holds.
constexpr XML_Char separator = '\x01';

// The zip open as fd and its entries, read once.
struct OpenZip {
    int fd;
    const std::vector<ZipEntryInfo>& entries;
};

bool holdsOdsType(const OpenZip& zip, const ZipEntryInfo& entry)
{
    std::string bytes;
    return readSmallEntry(zip.fd, entry, mimetypeLimit, bytes) &&
           (bytes == odsType || bytes == odsTemplateType);
}

// The entry a part name stands for: part names are absolute in the package, entries are not.
std::string entryOf(std::string_view partName)
{
    if (!partName.empty() && partName[0] == '/') return std::string(partName.substr(1));
    while (partName.starts_with("../")) partName.remove_prefix(3);
    return std::string(partName);
}

struct TypesParse {
    XML_Parser parser = nullptr;
    int depth = 0;
    std::int64_t lastEvent = 0;
    bool refused = false;
    std::optional<std::string> part;

    void event() { lastEvent = XML_GetCurrentByteIndex(parser); }
    void refuse()
    {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }
};

// An Override of the content types' namespace, or of none, as some writers leave it.
bool isOverride(std::string_view expanded)
{
    const std::size_t cut = expanded.find(separator);
    if (cut == std::string_view::npos) return expanded == "Override";
    return expanded.substr(0, cut) == contentTypesUri && expanded.substr(cut + 1) == "Override";
}

void XMLCALL onOpen(void* data, const XML_Char* name, const XML_Char** attrs)
{
    TypesParse& p = *static_cast<TypesParse*>(data);
    p.event();
    if (++p.depth > xml_bounds::depth) return p.refuse();
    if (p.part || !isOverride(name)) return;
    std::string_view type, partName;
    for (const XML_Char** a = attrs; *a; a += 2) {
        if (std::string_view(a[0]) == "ContentType") type = a[1];
        if (std::string_view(a[0]) == "PartName") partName = a[1];
    }
    for (std::string_view t : mainTypes)
        if (type == t) p.part = entryOf(partName);
}

void XMLCALL onClose(void* data, const XML_Char*)
{
    TypesParse& p = *static_cast<TypesParse*>(data);
    p.event();
    --p.depth;
}

void XMLCALL onText(void* data, const XML_Char*, int) { static_cast<TypesParse*>(data)->event(); }

// A document type with declarations of its own could give elements default attributes and
// entities; a bare one names an external DTD, which is never loaded.
void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                       int internalSubset)
{
    TypesParse& p = *static_cast<TypesParse*>(data);
    p.event();
    if (internalSubset) p.refuse();
}

struct ParserFree {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

// The main part that the content types name; nothing when they name none, or cannot be read
// or parsed whole.
std::optional<std::string> mainPart(const OpenZip& zip, const ZipEntryInfo& entry)
{
    std::string types;
    if (!readSmallEntry(zip.fd, entry, zip_bounds::kindEntryBytes, types)) return {};
    TypesParse p;
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreateNS("UTF-8", separator));
    if (!parser) return {};
    p.parser = parser.get();
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(p.parser, xml_bounds::amplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(p.parser, xml_bounds::activation);
    XML_SetUserData(p.parser, &p);
    XML_SetElementHandler(p.parser, onOpen, onClose);
    XML_SetCharacterDataHandler(p.parser, onText);
    XML_SetStartDoctypeDeclHandler(p.parser, onDoctype);
    XML_SetParamEntityParsing(p.parser, XML_PARAM_ENTITY_PARSING_NEVER);
    std::int64_t fed = 0;
    const auto feed = [&](std::string_view chunk, bool last) {
        fed += static_cast<std::int64_t>(chunk.size());
        return XML_Parse(p.parser, chunk.data(), static_cast<int>(chunk.size()), last) !=
                   XML_STATUS_ERROR &&
               fed - p.lastEvent <= xml_bounds::tokenBytes;
    };
    // In chunks, so that one tag, comment or declaration is held to its bound as it is met.
    constexpr std::size_t chunk = 64 * 1024;
    for (std::size_t at = 0; at < types.size(); at += chunk)
        if (!feed(std::string_view(types).substr(at, chunk), false)) return {};
    if (!feed({}, true) || p.refused) return {};
    return p.part;
}

WorkbookKind kindOf(const OpenZip& zip, std::string& part)
{
    if (const ZipEntryInfo* mimetype = findEntry(zip.entries, "mimetype");
        mimetype && holdsOdsType(zip, *mimetype))
        return WorkbookKind::ods;
    const ZipEntryInfo* types = findEntry(zip.entries, "[Content_Types].xml");
    if (!types) return WorkbookKind::none;
    std::optional<std::string> found = mainPart(zip, *types);
    if (!found) return WorkbookKind::none;
    part = std::move(*found);
    return WorkbookKind::xlsx;
}

} // namespace

bool isFlatOds(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    std::array<char, 4096> head{};
    int error = 0;
    const std::size_t n = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
                              ? readUpTo(fd, head.data(), head.size(), error)
                              : 0;
    ::close(fd);
    // XML from its first byte (a byte order mark and spaces aside), whose office:document
    // start tag names the mimetype.
    std::string_view text(head.data(), n);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\r\n")));
    if (!text.starts_with("<?xml") && !text.starts_with("<office:document")) return false;
    const std::size_t tag = text.find("<office:document");
    if (tag == std::string_view::npos) return false;
    const std::string_view start = text.substr(tag, text.find('>', tag) - tag);
    return start.find("office:mimetype=\"" + std::string(odsType)) != std::string_view::npos;
}

WorkbookKind workbookKind(const char* path, std::string& part)
{
    if (isFlatOds(path)) return WorkbookKind::ods;
    ZipRefusal refused;
    const int fd = openCheckedZip(path, refused);
    if (fd < 0) return WorkbookKind::none;
    WorkbookKind kind = WorkbookKind::none;
    if (const auto entries = zipEntries(fd, static_cast<off_t>(refused.size)))
        kind = kindOf(OpenZip{fd, *entries}, part);
    ::close(fd);
    return kind;
}

WorkbookKind workbookKind(const char* path)
{
    std::string part;
    return workbookKind(path, part);
}

} // namespace hl
