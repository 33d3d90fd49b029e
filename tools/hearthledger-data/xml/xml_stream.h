// An XML entry of a workbook streamed through Expat, with Expat's own namespace processing:
// a name reaches the handlers as its namespace (the index the handlers give its URI) and its
// local part, whatever prefix the file bound the URI to. Entity amplification, nesting depth,
// the size of one tag, the distinct names of a part, the attributes of an element and the
// elements of the entry are bounded, and a document type with declarations of its own is refused.
#pragma once

#include "data/xml_bounds.h"
#include "xml/xml_names.h"
#include "zip/zip_entry.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace hl::tool::bounds {

// Elements open at once in an XML entry, and the bytes of one tag, comment or declaration:
// the workbook rule's too (data/xml_bounds.h).
using hl::xml_bounds::depth;
using hl::xml_bounds::tokenBytes;
// The distinct element and attribute names and namespace prefixes of one XML entry, and
// their bytes; a spreadsheet writes a few hundred. And the attributes of one element, where
// a spreadsheet writes tens.
constexpr std::int64_t distinctNames = 10000;
constexpr std::int64_t nameBytes = 1LL << 20;
constexpr std::int64_t attributes = 1000;
// The elements of one XML entry, which bound the work of its parse whatever its size: a sheet
// of 100,000 rows and 400,000 cells takes about 1.3 million (a row, and a cell with its value
// and formula), and styles, extensions and blank styled cells some more. Expat meets some 15
// million a second, so that a workbook whose every sheet holds this many is read in about 2 s.
constexpr std::int64_t elements = 2000000;

} // namespace hl::tool::bounds

namespace hl::tool {

// An attribute of an element; the namespace declarations are none.
struct XmlAttribute {
    XmlName name;
    const char* value;
};
using XmlAttributes = std::span<const XmlAttribute>;

struct XmlHandlers {
    // The namespaces the handlers tell apart; the names in any other are XmlName::other.
    std::vector<XmlNamespace> namespaces;
    // The namespace that an element's name in no namespace is taken to be in: a format whose
    // writers leave out its default namespace declares it here. XmlName::none otherwise.
    int unqualified = XmlName::none;
    std::function<void(const XmlName& name, XmlAttributes attrs)> open;
    std::function<void(const XmlName& name)> close;
    std::function<void(std::string_view text)> text; // character data, in pieces
    bool stop = false; // set by a handler that has refused the entry, which ends the parse
    // The most elements the entry may hold: an entry that holds many sheets allows more.
    std::int64_t mostElements = bounds::elements;
};

// The value of the attribute ns:local, or null.
[[nodiscard]] const char* attribute(XmlAttributes attrs, int ns, std::string_view local);

// Parses the entry of the archive through the handlers. False when the entry cannot be read,
// is not well-formed XML (an unbound prefix included), has a document type with an internal
// subset, breaks a bound (each said in problems as "FILE:ENTRY: what"), or a handler set stop
// (and said why itself). A document type without one is passed over; nothing external is
// ever loaded.
[[nodiscard]] bool parseXmlEntry(const Archive& archive, const std::string& entry,
                                 XmlHandlers& handlers, Problems& problems);

// The same, of the XML file at path (a flat OpenDocument file), read in chunks; what is
// wrong is said as "FILE: what". The caller has bounded the file's size.
[[nodiscard]] bool parseXmlFile(const std::string& path, XmlHandlers& handlers, Problems& problems);

} // namespace hl::tool
