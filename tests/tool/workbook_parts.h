// The parts of a workbook file as the tests look at them: its zip entries read with libzip,
// and an XML part parsed with Expat into a small tree of elements.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tooltest {

struct ZipPart {
    std::string name;
    std::string bytes;
    int method = -1; // ZIP_CM_STORE, ZIP_CM_DEFLATE, ...
};

// Every entry of the zip file at path, in the archive's order; empty when it cannot be read.
[[nodiscard]] std::vector<ZipPart> zipParts(const std::string& path);

// The bytes of the entry named, or nothing when the archive has none.
[[nodiscard]] std::optional<std::string> partBytes(const std::vector<ZipPart>& parts,
                                                   const std::string& name);

struct Element {
    std::string name; // with its prefix, as written: "table:table-cell"
    std::map<std::string, std::string> attributes;
    std::string text; // the character data directly inside it
    std::vector<Element> children;

    // The value of an attribute, "" when it has none.
    [[nodiscard]] std::string operator[](const std::string& attribute) const;
    // Every element named so at any depth below this one, in document order.
    [[nodiscard]] std::vector<const Element*> all(const std::string& name) const;
    // The children named so.
    [[nodiscard]] std::vector<const Element*> kids(const std::string& name) const;
    // The whole text of the element and of everything inside it.
    [[nodiscard]] std::string allText() const;
};

// The document element of the XML text, or nothing when Expat finds it not well-formed
// (the reason then in why).
[[nodiscard]] std::optional<Element> parseXml(const std::string& text, std::string* why = nullptr);

} // namespace tooltest
