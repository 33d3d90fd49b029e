// Expat, fed chunk by chunk from the zip entry. Expat's own protection against entity
// amplification is on; the depth of nesting and the bytes between two events are counted
// here, since Expat holds a whole tag in memory however long it is.
//
// Expat's namespace processing resolves every prefix against the declarations in force and
// refuses what the namespace rules make not well-formed: an unbound prefix, a malformed
// qualified name, a declaration that unbinds a prefix or misuses xml or xmlns. It gives an
// element's or attribute's name as its URI, a separator and its local part; a name in no
// namespace as its local part alone; and no namespace declaration as an attribute.
#include "xml/xml_stream.h"

#include "xml/xml_names.h"

// Debian's Expat is built with DTD support, and only then declares the amplification limits.
#define XML_DTD
#include <expat.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace hl::tool {
namespace {

using hl::xml_bounds::activation;
using hl::xml_bounds::amplification;

// Between a name's URI and its local part: a character XML 1.0 allows in no document, even
// as a reference, so no URI holds it.
constexpr XML_Char separator = XmlNames::separator;

struct ParserFree {
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

struct Parse {
    XML_Parser parser = nullptr;
    XmlHandlers* handlers = nullptr;
    std::vector<XmlAttribute> attributes; // of the element being opened, reused
    // The name of each element open, by its depth (from 1), as its start gave it to the
    // handlers: its end gives the same, unlooked-up.
    std::vector<XmlName> opened;
    // The entry of the last element met at each depth, the guess for the next one there.
    std::vector<XmlNames::Entry*> lastAt;
    int depth = 0;
    std::int64_t elements = 0;  // opened so far
    std::int64_t lastEvent = 0; // the byte offset of the last event
    std::string refusal;        // what made this parse stop, as said to the user
    // The distinct names met, as Expat expands them, and their bytes: Expat keeps each one
    // for the whole parse.
    XmlNames names;

    explicit Parse(XmlHandlers& h)
        : handlers(&h), opened(static_cast<std::size_t>(bounds::depth) + 1),
          lastAt(opened.size(), nullptr), names(h.namespaces)
    {
    }

    void stop(std::string why)
    {
        if (refusal.empty()) refusal = std::move(why);
        XML_StopParser(parser, XML_FALSE);
    }
    void event() { lastEvent = XML_GetCurrentByteIndex(parser); }
    void after()
    {
        if (handlers->stop) XML_StopParser(parser, XML_FALSE);
    }

    // The name of an element, in the namespace the handlers take for none.
    [[nodiscard]] XmlName elementName(XmlName n) const
    {
        if (n.ns == XmlName::none) n.ns = handlers->unqualified;
        return n;
    }

    // The name's entry (looked up as XmlNames::find does), counted against the bounds on
    // distinct names; null, having stopped the parse, when it breaks one.
    XmlNames::Entry* known(const char* n, XmlNames::Entry* guess)
    {
        return within(names.find(n, guess));
    }
    XmlNames::Entry* known(std::string_view n) { return within(names.find(n)); }

    XmlNames::Entry* within(XmlNames::Entry& e)
    {
        if (names.count() <= bounds::distinctNames && names.bytes() <= bounds::nameBytes) return &e;
        stop("more than " + grouped(bounds::distinctNames) +
             " distinct element and attribute names and namespace prefixes (or " +
             sizeText(bounds::nameBytes) + " of them), not read");
        return nullptr;
    }
};

void XMLCALL onOpen(void* data, const XML_Char* expanded, const XML_Char** attrs)
{
    Parse& p = *static_cast<Parse*>(data);
    p.event();
    if (++p.elements > p.handlers->mostElements) {
        p.stop("more than " + grouped(p.handlers->mostElements) + " XML elements, not read");
        return;
    }
    if (++p.depth > bounds::depth) {
        p.stop("elements nested more than " + std::to_string(bounds::depth) + " deep, not read");
        return;
    }
    XmlNames::Entry*& last = p.lastAt[static_cast<std::size_t>(p.depth)];
    XmlNames::Entry* element = p.known(expanded, last);
    if (!element) return;
    last = element;
    p.attributes.clear();
    for (const XML_Char** a = attrs; *a; a += 2) {
        const std::size_t k = p.attributes.size();
        if (static_cast<std::int64_t>(k) >= bounds::attributes) {
            p.stop("an element with more than " + grouped(bounds::attributes) +
                   " attributes, not read");
            return;
        }
        XmlNames::Entry** guess =
            k < element->attributes.size() ? &element->attributes[k] : nullptr;
        XmlNames::Entry* named = p.known(a[0], guess ? *guess : nullptr);
        if (!named) return;
        if (guess) *guess = named;
        p.attributes.push_back({named->name, a[1]});
    }
    XmlName& name = p.opened[static_cast<std::size_t>(p.depth)];
    name = p.elementName(element->name);
    if (p.handlers->open) p.handlers->open(name, p.attributes);
    p.after();
}

void XMLCALL onClose(void* data, const XML_Char* expanded)
{
    Parse& p = *static_cast<Parse*>(data);
    p.event();
    // Every start met before a refusal reached the handlers and noted its name; after one,
    // the end of the element whose start was refused may still come, and is resolved anew.
    if (p.handlers->close)
        p.handlers->close(p.refusal.empty() ? p.opened[static_cast<std::size_t>(p.depth)]
                                            : p.elementName(p.names.resolved(expanded)));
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

// A namespace declaration: Expat keeps every prefix it has seen for the whole parse, so each
// distinct prefix counts as a name does (apart from the names, by the separator before it).
void XMLCALL onNamespace(void* data, const XML_Char* prefix, const XML_Char*)
{
    Parse& p = *static_cast<Parse*>(data);
    if (!prefix) return; // the default namespace, which Expat keeps no entry for
    std::string key(1, separator);
    key += prefix;
    static_cast<void>(p.known(key));
}

// A document type: one with declarations of its own (an internal subset) could give elements
// default attributes and entities, and is refused; a bare one names an external DTD, which is
// never loaded, and is passed over.
void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                       int internalSubset)
{
    Parse& p = *static_cast<Parse*>(data);
    p.event();
    if (internalSubset)
        p.stop("a DOCTYPE with declarations of its own (an internal subset), which no "
               "spreadsheet writes, not read");
}

XML_Parser makeParser(Parse& p)
{
    XML_Parser parser = XML_ParserCreateNS("UTF-8", separator);
    if (!parser) return nullptr;
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, amplification);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, activation);
    XML_SetUserData(parser, &p);
    XML_SetElementHandler(parser, onOpen, onClose);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetStartDoctypeDeclHandler(parser, onDoctype);
    XML_SetStartNamespaceDeclHandler(parser, onNamespace);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    return parser;
}

std::string xmlErrorText(XML_Parser parser)
{
    const XML_Error code = XML_GetErrorCode(parser);
    if (code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH)
        return "an entity bomb (entities expand past " +
               std::to_string(static_cast<int>(amplification)) + " times their text), not read";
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

namespace {

// Parses what stream gives, chunk by chunk, through the handlers; place names it in messages.
bool parseXml(const std::string& place,
              const std::function<bool(const std::function<bool(std::string_view)>&)>& stream,
              XmlHandlers& handlers, Problems& problems)
{
    Parse p(handlers);
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(makeParser(p));
    if (!parser) {
        problems.in(place, "out of memory");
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
            p.refusal = "a tag, comment or declaration of more than " +
                        sizeText(bounds::tokenBytes) + ", not read";
            return false;
        }
        return true;
    };
    const bool ended = stream([&](std::string_view c) { return feed(c, false); }) && feed({}, true);
    if (xmlError) problems.in(place, xmlErrorText(p.parser));
    if (!p.refusal.empty()) problems.in(place, p.refusal);
    return ended;
}

} // namespace

bool parseXmlEntry(const Archive& archive, const std::string& entry, XmlHandlers& handlers,
                   Problems& problems)
{
    return parseXml(
        archive.path + ":" + entry,
        [&](const std::function<bool(std::string_view)>& sink) {
            return streamEntry(archive, entry, sink, problems);
        },
        handlers, problems);
}

bool parseXmlFile(const std::string& path, XmlHandlers& handlers, Problems& problems)
{
    return parseXml(
        path,
        [&](const std::function<bool(std::string_view)>& sink) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                problems.in(path, std::string("cannot open: ") + std::strerror(errno));
                return false;
            }
            std::vector<char> chunk(1 << 16);
            bool going = true;
            for (ssize_t n; going && (n = ::read(fd, chunk.data(), chunk.size())) != 0;) {
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    problems.in(path, std::string("cannot read: ") + std::strerror(errno));
                    going = false;
                    break;
                }
                going = sink({chunk.data(), static_cast<std::size_t>(n)});
            }
            ::close(fd);
            return going;
        },
        handlers, problems);
}

} // namespace hl::tool
