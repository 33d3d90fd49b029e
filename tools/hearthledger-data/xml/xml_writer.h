// XML text written element by element, for the parts of the workbooks export writes: every
// text and attribute value escaped, every element closed in order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hl::tool {

using Attributes = std::initializer_list<std::pair<std::string_view, std::string_view>>;

class XmlWriter {
  public:
    XmlWriter();                                                 // the XML declaration, UTF-8
    void open(std::string_view tag, Attributes attributes = {}); // <tag a="v">
    void leaf(std::string_view tag, Attributes attributes = {}); // <tag a="v"/>
    void text(std::string_view text);                            // escaped character data
    void close();                                                // the innermost open element
    void textElement(std::string_view tag, std::string_view text, Attributes attributes = {});
    // The whole text, every element still open closed.
    [[nodiscard]] std::string finish();

  private:
    void start(std::string_view tag, Attributes attributes);
    std::string out;
    std::vector<std::string> openTags;
};

// Text made safe for character data and for attribute values in double quotes: the markup
// characters as entities, tab and line ends as character references (so an attribute keeps
// them), and the control characters that XML cannot hold as U+FFFD.
[[nodiscard]] std::string xmlEscaped(std::string_view text);

} // namespace hl::tool
