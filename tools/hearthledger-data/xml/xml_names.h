// A name of XML as the handlers of an entry see it (its namespace told apart, and its local
// part), and the distinct names of one entry as Expat expands them, each kept once with what
// the handlers make of it, so that a name met again costs one lookup: no split at its
// separator, no comparison of its URI with the namespaces told apart.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace hl::tool {

struct XmlName {
    static constexpr int none = -1;  // in no namespace: no prefix, and no default namespace
    static constexpr int other = -2; // in a namespace the handlers do not tell apart
    int ns = none;                   // otherwise the index XmlHandlers::namespaces gives its URI
    std::string_view local;

    [[nodiscard]] bool is(int space, std::string_view name) const
    {
        return ns == space && local == name;
    }
};

// A namespace the handlers tell apart: its URI, and the index its names get. Two URIs may
// share an index, as a format's transitional and strict namespaces do.
struct XmlNamespace {
    std::string_view uri;
    int ns;
};

class XmlNames {
  public:
    // Between a name's URI and its local part, as Expat is asked to write it.
    static constexpr char separator = '\x01';

    // The names are resolved against the namespaces given, which outlive the table.
    explicit XmlNames(const std::vector<XmlNamespace>& told) : namespaces(&told) {}

    struct Entry {
        std::string expanded; // "URI\1local", "local", or "\1prefix" for a namespace prefix
        XmlName name;         // its namespace's index and its local part, within expanded
        std::size_t hash = 0;
        // For an element's name, the names of the first attributes of the last element so
        // named, in order: the next one most often has the same.
        std::array<Entry*, 8> attributes{};
    };

    // The entry of the name, added when it is new; its address stays while the table lives.
    Entry& find(std::string_view expanded);
    // The same, of a name as Expat gives it, tried first against the entry guessed (the
    // name of the element before at the same depth, or of the attribute in the same place):
    // when the guess is right, the name is neither measured nor hashed.
    Entry& find(const char* expanded, Entry* guess);
    // The name resolved, as its entry would give it, without adding it.
    [[nodiscard]] XmlName resolved(std::string_view expanded) const;

    [[nodiscard]] std::int64_t count() const { return static_cast<std::int64_t>(entries.size()); }
    [[nodiscard]] std::int64_t bytes() const { return nameBytes; }

  private:
    const std::vector<XmlNamespace>* namespaces;
    std::deque<Entry> entries;
    std::vector<Entry*> slots; // open addressing, a power of two long, null where free
    std::int64_t nameBytes = 0;

    void grow();
};

} // namespace hl::tool
