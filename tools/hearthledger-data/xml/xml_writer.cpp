// The XML writer of the workbooks.
#include "xml/xml_writer.h"

#include <string>

namespace hl::tool {

// Works byte by byte in one pass and doesn't recognise entities already in the text, so escaping
// twice shows: "a&b" gives "a&amp;b", and a second call gives "a&amp;amp;b".
std::string xmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            // Tab, newline and carriage return were taken by the cases above. The cast matters
            // where char is signed: a UTF-8 byte such as 0xC3 would be negative there and be
            // replaced as a control character.
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\xEF\xBF\xBD";
            else
                out += c;
        }
    }
    return out;
}

XmlWriter::XmlWriter() : out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") {}

// Leaves the tag unfinished, for open to end with ">" and leaf with "/>". Only values are escaped,
// so tag and attribute names must already be valid XML.
void XmlWriter::start(std::string_view tag, Attributes attributes)
{
    out += '<';
    out += tag;
    for (const auto& [name, value] : attributes) {
        out += ' ';
        out += name;
        out += "=\"";
        out += xmlEscaped(value);
        out += '"';
    }
}

void XmlWriter::open(std::string_view tag, Attributes attributes)
{
    start(tag, attributes);
    out += '>';
    // Keeps its own copy of the name for close, since the caller's view may be gone by then.
    openTags.emplace_back(tag);
}

void XmlWriter::leaf(std::string_view tag, Attributes attributes)
{
    start(tag, attributes);
    out += "/>";
}

void XmlWriter::text(std::string_view text) { out += xmlEscaped(text); }

void XmlWriter::close()
{
    if (openTags.empty()) return;
    out += "</" + openTags.back() + ">";
    openTags.pop_back();
}

void XmlWriter::textElement(std::string_view tag, std::string_view text, Attributes attributes)
{
    open(tag, attributes);
    this->text(text);
    close();
}

std::string XmlWriter::finish()
{
    while (!openTags.empty()) close();
    // A member is not moved from implicitly, hence the std::move. It takes the declaration along
    // with the text, so call finish once, as the last step.
    return std::move(out);
}

} // namespace hl::tool
