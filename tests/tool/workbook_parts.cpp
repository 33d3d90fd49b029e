// Zip entries through libzip, XML through Expat: the tests never search a part's text.
#include "workbook_parts.h"

#include <expat.h>
#include <zip.h>

namespace tooltest {

// Turns a workbook file into data the tests can query, in two separate stages. libzip unpacks the
// archive into a list of named parts, from which partBytes copies one out; parseXml feeds XML text
// to Expat, whose callbacks share a Builder and grow a tree of elements. Element's all and kids
// then walk that tree and return pointers into it, which hold only while the tree lives unchanged.
std::vector<ZipPart> zipParts(const std::string& path)
{
    std::vector<ZipPart> parts;
    int error = 0;
    // ZIP_CHECKCONS adds stricter consistency checks, so an archive whose directory and entry
    // headers disagree does not open.
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) return parts;
    zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_file_t* file = nullptr;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)))
            break;
        ZipPart part{st.name, std::string(st.size, '\0'), st.comp_method};
        zip_int64_t got = zip_fread(file, part.bytes.data(), st.size);
        zip_fclose(file);
        if (got != static_cast<zip_int64_t>(st.size)) break;
        parts.push_back(std::move(part));
    }
    zip_discard(zip);
    return parts;
}

// With duplicate names the first entry wins; an entry of no bytes gives an empty string, which
// differs from nothing.
std::optional<std::string> partBytes(const std::vector<ZipPart>& parts, const std::string& name)
{
    for (const ZipPart& p : parts)
        if (p.name == name) return p.bytes;
    return {};
}

std::string Element::operator[](const std::string& attribute) const
{
    auto it = attributes.find(attribute);
    return it == attributes.end() ? "" : it->second;
}

namespace {

// Adding a child before descending into it gives document order; e itself is not added.
void collect(const Element& e, const std::string& name, std::vector<const Element*>& out)
{
    for (const Element& c : e.children) {
        if (c.name == name) out.push_back(&c);
        collect(c, name, out);
    }
}

// The elements open while parsing: the path from the root to the innermost.
struct Builder {
    Element root;
    std::vector<Element*> open;
};

void onStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* b = static_cast<Builder*>(data);
    Element e{name, {}, {}, {}};
    for (int i = 0; attributes[i]; i += 2) e.attributes[attributes[i]] = attributes[i + 1];
    if (b->open.empty()) {
        b->root = std::move(e);
        b->open.push_back(&b->root);
    } else {
        // The push may move the earlier siblings in memory, but those are closed and no longer in
        // open, so the pointers kept there stay valid.
        b->open.back()->children.push_back(std::move(e));
        b->open.push_back(&b->open.back()->children.back());
    }
}

void onEnd(void* data, const XML_Char*) { static_cast<Builder*>(data)->open.pop_back(); }

void onText(void* data, const XML_Char* s, int len)
{
    auto* b = static_cast<Builder*>(data);
    // Expat may hand over one run of text in several calls, so each piece is appended.
    if (!b->open.empty()) b->open.back()->text.append(s, static_cast<std::size_t>(len));
}

} // namespace

std::vector<const Element*> Element::all(const std::string& named) const
{
    std::vector<const Element*> out;
    collect(*this, named, out);
    return out;
}

std::vector<const Element*> Element::kids(const std::string& named) const
{
    std::vector<const Element*> out;
    for (const Element& c : children)
        if (c.name == named) out.push_back(&c);
    return out;
}

std::string Element::allText() const
{
    std::string out = text;
    for (const Element& c : children) out += c.allText();
    return out;
}

std::optional<Element> parseXml(const std::string& text, std::string* why)
{
    Builder b;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &b);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    // The error code and the line number live in the parser, so they are read before it is freed.
    if (!ok && why)
        *why = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
               std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    if (!ok) return {};
    return b.root;
}

} // namespace tooltest
