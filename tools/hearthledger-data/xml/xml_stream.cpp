// Expat, fed chunk by chunk from the zip entry. Expat's own protection against entity
// amplification is on; the depth of nesting and the bytes between two events are counted
// here, since Expat holds a whole tag in memory however long it is.
//
// Expat parses without its namespace processing, which builds and hashes the expanded name
// of every element and attribute; the prefixes are resolved here instead, each against the
// few declarations looked up last, and the names compared as a namespace index and a local
// part. The namespace rules a reader depends on are kept: an unbound prefix, a malformed
// qualified name, and a declaration that unbinds a prefix or misuses xml or xmlns are not
// well-formed.
#include "xml/xml_stream.h"

// Debian's Expat is built with DTD support, and only then declares the amplification limits.
#define XML_DTD
#include <expat.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace hl::tool {
namespace {

constexpr float amplification = 100.0f;            // at most this many bytes out per byte in
constexpr unsigned long long activation = 1 << 20; // once entities have given a MiB

constexpr std::string_view xmlUri = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view xmlnsUri = "http://www.w3.org/2000/xmlns/";
constexpr int unbound = -3; // a prefix no declaration in force binds

struct ParserFree {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

// The namespace declarations in force, innermost last, the default namespace's with the
// prefix "". Prefixes are kept in one string; a lookup tries the bindings found lately first.
class Scope {
  public:
    explicit Scope(const std::vector<std::string_view>& known) : known_(known)
    {
        bindings_.push_back({0, 3, indexOf(xmlUri), 0});
        prefixes_ = "xml";
    }

    // Declares prefix (or the default namespace, for "") as uri at the element at depth;
    // XML_ERROR_NONE, or what makes the declaration not well-formed.
    XML_Error declare(std::string_view prefix, std::string_view uri, int depth)
    {
        if (prefix == "xmlns") return XML_ERROR_RESERVED_PREFIX_XMLNS;
        if (prefix == "xml") {
            if (uri != xmlUri) return XML_ERROR_RESERVED_PREFIX_XML;
        } else if (uri == xmlUri || uri == xmlnsUri)
            return XML_ERROR_RESERVED_NAMESPACE_URI;
        if (uri.empty() && !prefix.empty()) return XML_ERROR_UNDECLARING_PREFIX;
        bindings_.push_back({static_cast<std::uint32_t>(prefixes_.size()),
                             static_cast<std::uint32_t>(prefix.size()),
                             uri.empty() ? XmlName::none : indexOf(uri), depth});
        prefixes_.append(prefix);
        recentCount_ = 0;
        return XML_ERROR_NONE;
    }

    // Drops the declarations of the element at depth, which ends.
    void leave(int depth)
    {
        if (bindings_.back().depth != depth) return;
        while (bindings_.back().depth == depth) bindings_.pop_back();
        const Binding& last = bindings_.back();
        prefixes_.resize(last.at + last.size);
        recentCount_ = 0;
    }

    // The namespace prefix is bound to; for "", the default namespace.
    [[nodiscard]] int lookup(std::string_view prefix) const
    {
        for (std::size_t k = 0; k < recentCount_; ++k)
            if (const Binding& b = bindings_[recent_[k]]; prefixOf(b) == prefix) return b.ns;
        for (std::size_t i = bindings_.size(); i-- > 0;)
            if (prefixOf(bindings_[i]) == prefix) {
                recent_[next_] = static_cast<std::uint32_t>(i);
                next_ = (next_ + 1) % recent_.size();
                recentCount_ = std::min(recentCount_ + 1, recent_.size());
                return bindings_[i].ns;
            }
        return prefix.empty() ? XmlName::none : unbound;
    }

  private:
    struct Binding {
        std::uint32_t at, size; // of the prefix in prefixes_
        int ns;
        int depth; // of the element that declares it
    };

    [[nodiscard]] int indexOf(std::string_view uri) const
    {
        for (std::size_t k = 0; k < known_.size(); ++k)
            if (known_[k] == uri) return static_cast<int>(k);
        return XmlName::other;
    }
    [[nodiscard]] std::string_view prefixOf(const Binding& b) const
    {
        return std::string_view(prefixes_).substr(b.at, b.size);
    }

    const std::vector<std::string_view>& known_;
    std::vector<Binding> bindings_; // the first, xml, is never dropped
    std::string prefixes_;
    mutable std::array<std::uint32_t, 8> recent_{}; // indices in bindings_
    mutable std::size_t recentCount_ = 0, next_ = 0;
};

struct Parse {
    XML_Parser parser = nullptr;
    XmlHandlers* handlers = nullptr;
    Scope scope;
    std::vector<XmlAttribute> attributes; // of the element being opened, reused
    int depth = 0;
    std::array<int, bounds::depth + 1> elementNs{}; // of the elements open, by depth
    std::int64_t lastEvent = 0;                     // the byte offset of the last event
    std::string refusal; // what made this parse stop, as said to the user

    explicit Parse(XmlHandlers& h) : handlers(&h), scope(h.namespaces) {}

    void stop(std::string why)
    {
        if (refusal.empty()) refusal = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }
    void malformed(XML_Error code)
    {
        stop("not well-formed XML at line " + std::to_string(XML_GetCurrentLineNumber(parser)) +
             ": " + XML_ErrorString(code));
    }
    void event() { lastEvent = XML_GetCurrentByteIndex(parser); }
    void after()
    {
        if (handlers->stop) XML_StopParser(parser, XML_FALSE);
    }

    // The name qname resolves to, split at its colon; false when it is not well-formed.
    bool resolve(const char* qname, bool isAttribute, XmlName& name)
    {
        const std::string_view q = qname;
        const std::size_t colon = q.find(':');
        if (colon == std::string_view::npos) {
            name = {isAttribute ? XmlName::none : scope.lookup({}), q};
            return true;
        }
        name.local = q.substr(colon + 1);
        if (colon == 0 || name.local.empty() || name.local.find(':') != std::string_view::npos) {
            malformed(XML_ERROR_INVALID_TOKEN);
            return false;
        }
        name.ns = scope.lookup(q.substr(0, colon));
        if (name.ns == unbound) {
            malformed(XML_ERROR_UNBOUND_PREFIX);
            return false;
        }
        return true;
    }
};

// Whether the attribute name declares a namespace; then prefix is the one it declares.
bool declaration(const char* name, std::string_view& prefix)
{
    if (name[0] != 'x' || std::strncmp(name, "xmlns", 5) != 0 ||
        (name[5] != '\0' && name[5] != ':'))
        return false;
    prefix = name[5] ? std::string_view(name + 6) : std::string_view();
    return true;
}

void XMLCALL onOpen(void* data, const XML_Char* qname, const XML_Char** attrs)
{
    Parse& p = *static_cast<Parse*>(data);
    p.event();
    if (++p.depth > bounds::depth) {
        p.stop("elements nested more than " + std::to_string(bounds::depth) + " deep, not read");
        return;
    }
    // The element's declarations hold for its own name and attributes.
    std::string_view prefix;
    for (const XML_Char** a = attrs; *a; a += 2)
        if (declaration(a[0], prefix))
            if (const XML_Error e = p.scope.declare(prefix, a[1], p.depth); e != XML_ERROR_NONE) {
                p.malformed(e);
                return;
            }
    XmlName name;
    if (!p.resolve(qname, false, name)) return;
    p.elementNs[static_cast<std::size_t>(p.depth)] = name.ns;
    p.attributes.clear();
    for (const XML_Char** a = attrs; *a; a += 2) {
        if (declaration(a[0], prefix)) continue;
        XmlAttribute& attr = p.attributes.emplace_back();
        attr.value = a[1];
        if (!p.resolve(a[0], true, attr.name)) return;
    }
    if (p.handlers->open) p.handlers->open(name, p.attributes);
    p.after();
}

void XMLCALL onClose(void* data, const XML_Char* qname)
{
    Parse& p = *static_cast<Parse*>(data);
    p.event();
    if (p.handlers->close) {
        // The start tag had the same name, and it was resolved then.
        const char* colon = std::strchr(qname, ':');
        p.handlers->close(
            {p.elementNs[static_cast<std::size_t>(p.depth)], colon ? colon + 1 : qname});
    }
    p.scope.leave(p.depth);
    --p.depth;
    p.after();
}

void XMLCALL onText(void* data, const XML_Char* text, int length)
{
    Parse& p = *static_cast<Parse*>(data);
    p.event();
    if (p.handlers->text) p.handlers->text({text, static_cast<std::size_t>(length)});
    p.after();
}

XML_Parser makeParser(Parse& p)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) return nullptr;
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, amplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, activation);
    XML_SetUserData(parser, &p);
    XML_SetElementHandler(parser, onOpen, onClose);
    XML_SetCharacterDataHandler(parser, onText);
    return parser;
}

std::string xmlErrorText(XML_Parser parser)
{
    const XML_Error code = XML_GetErrorCode(parser);
    if (code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH)
        return "an entity bomb (entities expand past 100 times their text), not read";
    return "not well-formed XML at line " + std::to_string(XML_GetCurrentLineNumber(parser)) +
           ": " + XML_ErrorString(code);
}

} // namespace

const char* attribute(XmlAttributes attrs, int ns, std::string_view local)
{
    for (const XmlAttribute& a : attrs)
        if (a.name.is(ns, local)) return a.value;
    return nullptr;
}

bool parseXmlEntry(const Archive& archive, const std::string& entry, XmlHandlers& handlers,
                   Problems& problems)
{
    Parse p(handlers);
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(makeParser(p));
    if (!parser) {
        problems.in(archive.path + ":" + entry, "out of memory");
        return false;
    }
    p.parser = parser.get();
    std::int64_t fed = 0;
    bool xmlError = false;
    const auto feed = [&](std::string_view chunk, bool last) {
        fed += static_cast<std::int64_t>(chunk.size());
        if (XML_Parse(p.parser, chunk.data(), static_cast<int>(chunk.size()), last) ==
            XML_STATUS_ERROR) {
            xmlError = p.refusal.empty() && !handlers.stop;
            return false;
        }
        if (fed - p.lastEvent > bounds::tokenBytes) {
            p.refusal = "a tag, comment or declaration of more than 1 MiB, not read";
            return false;
        }
        return true;
    };
    const bool ended =
        streamEntry(
            archive, entry, [&](std::string_view c) { return feed(c, false); }, problems) &&
        feed({}, true);
    const std::string place = archive.path + ":" + entry;
    if (xmlError) problems.in(place, xmlErrorText(p.parser));
    if (!p.refusal.empty()) problems.in(place, p.refusal);
    return ended;
}

} // namespace hl::tool
