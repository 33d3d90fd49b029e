// The names of an entry in a table of their own: a spreadsheet's part holds a few hundred
// distinct names among millions of elements and attributes, so nearly every lookup finds one.
#include "xml/xml_names.h"

#include <cstring>

namespace hl::tool {
namespace {

// A hash taken eight bytes at a time, each step mixed so that the low bits, which pick the
// slot, depend on every byte. The last word of a long name is its last eight bytes, read at
// once (a partial copy to the stack would stall the load that follows it); a short name is
// gathered byte by byte.
std::size_t hashOf(std::string_view s)
{
    const auto word = [&](std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + at, 8);
        return w;
    };
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ s.size();
    std::uint64_t last = 0;
    if (s.size() >= 8) {
        for (std::size_t at = 0; at + 8 < s.size(); at += 8) {
            h = (h ^ word(at)) * 0xBF58476D1CE4E5B9ULL;
            h ^= h >> 31;
        }
        last = word(s.size() - 8);
    } else {
        for (std::size_t at = 0; at < s.size(); ++at)
            last |= std::uint64_t{static_cast<unsigned char>(s[at])} << (8 * at);
    }
    h = (h ^ last) * 0x94D049BB133111EBULL;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace

XmlName XmlNames::resolved(std::string_view e) const
{
    const std::size_t cut = e.find(separator);
    if (cut == std::string_view::npos) return {XmlName::none, e};
    const std::string_view uri = e.substr(0, cut);
    for (const XmlNamespace& n : *namespaces)
        if (n.uri == uri) return {n.ns, e.substr(cut + 1)};
    return {XmlName::other, e.substr(cut + 1)};
}

void XmlNames::grow()
{
    std::vector<Entry*> larger(slots.empty() ? 256 : slots.size() * 2, nullptr);
    const std::size_t mask = larger.size() - 1;
    for (Entry& e : entries) {
        std::size_t at = e.hash & mask;
        while (larger[at]) at = (at + 1) & mask;
        larger[at] = &e;
    }
    slots.swap(larger);
}

XmlNames::Entry& XmlNames::find(const char* expanded, Entry* guess)
{
    // strncmp stops at the end of either name, so a shorter name is never read past.
    if (guess && std::strncmp(guess->expanded.c_str(), expanded, guess->expanded.size()) == 0 &&
        expanded[guess->expanded.size()] == '\0')
        return *guess;
    return find(std::string_view(expanded));
}

XmlNames::Entry& XmlNames::find(std::string_view expanded)
{
    const std::size_t hash = hashOf(expanded);
    if (slots.empty()) grow();
    const std::size_t mask = slots.size() - 1;
    std::size_t at = hash & mask;
    for (; slots[at]; at = (at + 1) & mask)
        if (slots[at]->hash == hash && slots[at]->expanded == expanded) return *slots[at];
    Entry& e = entries.emplace_back();
    e.expanded = expanded;
    e.hash = hash;
    e.name = resolved(e.expanded);
    nameBytes += static_cast<std::int64_t>(expanded.size());
    if (entries.size() * 2 > slots.size()) {
        grow();
    } else {
        slots[at] = &e;
    }
    return e;
}

} // namespace hl::tool
