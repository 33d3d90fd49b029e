// An XML entry of a workbook streamed through Expat, with namespaces resolved: element and
// attribute names reach the handlers as "NAMESPACE|local" (a name in no namespace as is).
// Entity amplification, nesting depth and the size of one tag are bounded.
#pragma once

#include "zip_entry.h"

#include <functional>
#include <string_view>

namespace hl::tool {

struct XmlHandlers {
    // attrs: name, value, name, value, ..., null, as Expat gives them
    std::function<void(std::string_view name, const char** attrs)> open;
    std::function<void(std::string_view name)> close;
    std::function<void(std::string_view text)> text; // character data, in pieces
    bool stop = false; // set by a handler that has refused the entry, which ends the parse
};

// The value of the attribute name, or null.
[[nodiscard]] const char* attribute(const char** attrs, std::string_view name);

// Parses the entry of the archive through the handlers. False when the entry cannot be read,
// is not well-formed XML, breaks a bound (each said in problems as "FILE:ENTRY: what"), or
// a handler set stop (and said why itself).
[[nodiscard]] bool parseXmlEntry(const Archive& archive, const std::string& entry,
                                 XmlHandlers& handlers, Problems& problems);

} // namespace hl::tool
