// The import's floor: libzip's inflate and Expat's namespace processing alone, chunk by chunk
// as the data tool reads an entry, with handlers that only count.
#include "import_floor.h"

#include <expat.h>
#include <zip.h>

#include <array>
#include <string_view>

namespace bench {
namespace {

void XMLCALL onStart(void* data, const XML_Char*, const XML_Char**)
{
    ++*static_cast<std::int64_t*>(data);
}

void XMLCALL onEnd(void* data, const XML_Char*) { ++*static_cast<std::int64_t*>(data); }

void XMLCALL onText(void* data, const XML_Char*, int) { ++*static_cast<std::int64_t*>(data); }

// The events of one entry, added to events; false when it cannot be read or parsed.
bool parseEntry(zip_t* archive, zip_int64_t index, std::int64_t& events)
{
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) return false;
    XML_Parser parser = XML_ParserCreateNS("UTF-8", '\x01');
    XML_SetUserData(parser, &events);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    std::array<char, 65536> chunk{};
    bool ok = true;
    for (zip_int64_t n; ok && (n = zip_fread(file, chunk.data(), chunk.size())) > 0;)
        ok = XML_Parse(parser, chunk.data(), static_cast<int>(n), XML_FALSE) != XML_STATUS_ERROR;
    ok = ok && XML_Parse(parser, nullptr, 0, XML_TRUE) != XML_STATUS_ERROR;
    XML_ParserFree(parser);
    zip_fclose(file);
    return ok;
}

} // namespace

std::int64_t floorEvents(const std::string& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return -1;
    std::int64_t events = 0;
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (!name) continue;
        const std::string_view n = name;
        if (n == "content.xml" || (n.starts_with("xl/") && n.ends_with(".xml")))
            if (!parseEntry(archive, i, events)) events = -1;
        if (events < 0) break;
    }
    zip_close(archive);
    return events;
}

} // namespace bench
