// The CSV path's amounts: each text brought into a form parseAmount reads (the sign U+2212
// as '-', a currency sign moved inside the parentheses), or read as the accounting zero.
#include "readers/amount_text.h"

#include "table/shown_text.h"

#include <algorithm>
#include <array>

namespace hl::tool {
namespace {

constexpr std::string_view minusSign = "\xE2\x88\x92"; // U+2212
// The currency signs parseAmount takes: £, $ and € in UTF-8.
constexpr std::array<std::string_view, 3> currencySigns{"\xC2\xA3", "$", "\xE2\x82\xAC"};
// The spaces parseAmount takes around a currency sign: a space, U+00A0 and U+202F.
constexpr std::array<std::string_view, 3> spaces{" ", "\xC2\xA0", "\xE2\x80\xAF"};

// The length of the form s starts with (or ends with, atEnd), 0 for none.
std::size_t lengthOfAny(std::string_view s, std::span<const std::string_view> forms, bool atEnd)
{
    for (std::string_view f : forms)
        if (atEnd ? s.ends_with(f) : s.starts_with(f)) return f.size();
    return 0;
}

std::string_view trimSpaces(std::string_view s)
{
    while (std::size_t n = lengthOfAny(s, spaces, false)) s.remove_prefix(n);
    while (std::size_t n = lengthOfAny(s, spaces, true)) s.remove_suffix(n);
    return s;
}

// "$ -", "$-", "- €", "£ -": a currency sign and a dash, on either side, spaces between.
bool accountingZero(std::string_view s)
{
    if (std::size_t n = lengthOfAny(s, currencySigns, false)) return trimSpaces(s.substr(n)) == "-";
    if (std::size_t n = lengthOfAny(s, currencySigns, true))
        return trimSpaces(s.substr(0, s.size() - n)) == "-";
    return false;
}

std::string replaceMinusSigns(std::string_view s)
{
    std::string out;
    for (std::size_t at = 0; at < s.size();) {
        if (s.substr(at, minusSign.size()) == minusSign) {
            out += '-';
            at += minusSign.size();
        } else {
            out += s[at++];
        }
    }
    return out;
}

// "$(20.07)" as "($20.07)" and "(20,07) €" as "(20,07 €)"; other texts as they are.
std::string signInside(std::string_view s)
{
    if (std::size_t n = lengthOfAny(s, currencySigns, false)) {
        std::string_view rest = trimSpaces(s.substr(n));
        if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
            std::string out(1, '(');
            out += s.substr(0, n);
            out += rest.substr(1);
            return out;
        }
    }
    if (std::size_t n = lengthOfAny(s, currencySigns, true)) {
        std::string_view rest = trimSpaces(s.substr(0, s.size() - n));
        if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
            std::string out(rest.substr(0, rest.size() - 1));
            out += ' ';
            out += s.substr(s.size() - n);
            out += ')';
            return out;
        }
    }
    return std::string(s);
}

std::string_view markName(char mark) { return mark == ',' ? "a decimal comma" : "a decimal point"; }

} // namespace

Amount parseShownAmount(std::string_view text, char mark)
{
    const std::string s = replaceMinusSigns(trimSpaces(text));
    if (accountingZero(s)) return {0, {}, false};
    return parseAmount(signInside(s), mark);
}

namespace {

// The mark an amount proves: the one it reads with exactly while the other does not read it
// at all. A reading that needs rounding to the cent proves nothing.
std::optional<char> markProved(const Amount& point, const Amount& comma)
{
    if (point.hundredths && !point.rounded && !comma.hundredths) return '.';
    if (comma.hundredths && !comma.rounded && !point.hundredths) return ',';
    return {};
}

// Whether the mark decides the amount's figure: the two marks read it as different figures,
// or one reads it only by rounding and the other not at all.
bool markMatters(const Amount& point, const Amount& comma)
{
    if (point.hundredths && comma.hundredths) return *point.hundredths != *comma.hundredths;
    return (point.hundredths && point.rounded) || (comma.hundredths && comma.rounded);
}

} // namespace

MarkChoice decimalMarkOf(std::span<const std::string_view> texts, char separator,
                         std::optional<char> asked)
{
    if (asked) return {asked, 0, 0};
    std::optional<char> found;
    std::optional<std::size_t> doubtful;
    std::size_t setting = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Amount point = parseShownAmount(texts[i], '.');
        const Amount comma = parseShownAmount(texts[i], ',');
        if (!doubtful && markMatters(point, comma)) doubtful = i;
        const std::optional<char> mark = markProved(point, comma);
        if (!mark) continue;
        if (!found) {
            found = mark;
            setting = i;
        } else if (*found != *mark) {
            return {{}, setting, i};
        }
    }
    if (found) return {found, setting, 0};
    if (doubtful) return {{}, *doubtful, 0, true};
    return {separator == ',' ? '.' : ',', 0, 0};
}

std::string markUnsettled(std::string_view amount)
{
    const Amount point = parseShownAmount(amount, '.');
    const Amount comma = parseShownAmount(amount, ',');
    const auto reading = [](const Amount& a, char mark) {
        std::string out = a.hundredths ? formatAmount(*a.hundredths) : "no amount";
        if (a.hundredths && mark == ',') std::replace(out.begin(), out.end(), '.', ',');
        if (a.rounded) out += " rounded to the cent";
        return out + " with " + std::string(markName(mark));
    };
    return "the decimal mark: '" + shownText(amount) + "' reads as " + reading(point, '.') +
           " and as " + reading(comma, ',') +
           ", and no amount of the file settles which: say which with import --decimal , or "
           "--decimal .";
}

std::string markConflict(std::string_view breaking, std::string_view setting, int settingLine)
{
    return markConflictAt(breaking, setting, "line " + std::to_string(settingLine));
}

std::string markConflictAt(std::string_view breaking, std::string_view setting,
                           std::string_view settingPlace)
{
    const char breakingMark = parseShownAmount(breaking, '.').hundredths ? '.' : ',';
    const char settingMark = breakingMark == ',' ? '.' : ',';
    std::string out(1, '\'');
    out += shownText(breaking);
    out += "' has ";
    out += markName(breakingMark);
    out += ", but '";
    out += shownText(setting);
    out += "' ";
    out += settingPlace.starts_with("line ") ? "on " : "at ";
    out += settingPlace;
    out += " has ";
    out += markName(settingMark);
    out += ": say which this file's amounts have with import --decimal , or --decimal .";
    return out;
}

} // namespace hl::tool
