// The amounts written as text: each brought into a form parseAmount reads (the sign U+2212
// as '-', a trailing minus before, a currency code or another sign as '$', a currency sign
// moved inside the parentheses, India's grouping without its commas), or read as the
// accounting zero, as scientific notation, or with a bank's CR or DR.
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

// The currency codes of ISO 4217 in use, which banks and exporters write before or after an
// amount ("EUR 12.50", "12.50USD").
constexpr std::array<std::string_view, 155> currencyCodes{
    "AED", "AFN", "ALL", "AMD", "ANG", "AOA", "ARS", "AUD", "AWG", "AZN", "BAM", "BBD", "BDT",
    "BGN", "BHD", "BIF", "BMD", "BND", "BOB", "BRL", "BSD", "BTN", "BWP", "BYN", "BZD", "CAD",
    "CDF", "CHF", "CLP", "CNY", "COP", "CRC", "CUP", "CVE", "CZK", "DJF", "DKK", "DOP", "DZD",
    "EGP", "ERN", "ETB", "EUR", "FJD", "FKP", "GBP", "GEL", "GHS", "GIP", "GMD", "GNF", "GTQ",
    "GYD", "HKD", "HNL", "HTG", "HUF", "IDR", "ILS", "INR", "IQD", "IRR", "ISK", "JMD", "JOD",
    "JPY", "KES", "KGS", "KHR", "KMF", "KPW", "KRW", "KWD", "KYD", "KZT", "LAK", "LBP", "LKR",
    "LRD", "LSL", "LYD", "MAD", "MDL", "MGA", "MKD", "MMK", "MNT", "MOP", "MRU", "MUR", "MVR",
    "MWK", "MXN", "MYR", "MZN", "NAD", "NGN", "NIO", "NOK", "NPR", "NZD", "OMR", "PAB", "PEN",
    "PGK", "PHP", "PKR", "PLN", "PYG", "QAR", "RON", "RSD", "RUB", "RWF", "SAR", "SBD", "SCR",
    "SDG", "SEK", "SGD", "SHP", "SLE", "SOS", "SRD", "SSP", "STN", "SVC", "SYP", "SZL", "THB",
    "TJS", "TMT", "TND", "TOP", "TRY", "TTD", "TWD", "TZS", "UAH", "UGX", "USD", "UYU", "UZS",
    "VES", "VND", "VUV", "WST", "XAF", "XCD", "XOF", "XPF", "YER", "ZAR", "ZMW", "ZWL"};

// The currency signs beside parseAmount's own, in UTF-8: ¥ ₹ ₩ ₽ ₺ ₪ R$ kr kr. zł Kč
// Ft Fr. The longer of two that begin alike comes first.
constexpr std::array<std::string_view, 13> otherSigns{
    "\xC2\xA5",     "\xE2\x82\xB9", "\xE2\x82\xA9", "\xE2\x82\xBD", "\xE2\x82\xBA",
    "\xE2\x82\xAA", "R$",           "kr.",          "kr",           "z\xC5\x82",
    "K\xC4\x8D",    "Ft",           "Fr."};

// Found by binary search on a word's three letters.
static_assert(std::is_sorted(currencyCodes.begin(), currencyCodes.end()));
static_assert(std::ranges::all_of(currencyCodes, [](std::string_view c) { return c.size() == 3; }));

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the code or sign s starts with (atEnd: ends with), where no letter joins it;
// 0 for none. Most cells are bare amounts: none of the words begins or ends with a digit.
std::size_t currencyWordAt(std::string_view s, bool atEnd)
{
    if (s.empty() || isDigit(atEnd ? s.back() : s.front())) return 0;
    const auto fits = [&](std::string_view w) {
        if (w.size() >= s.size() || !(atEnd ? s.ends_with(w) : s.starts_with(w))) return false;
        const char next = atEnd ? s[s.size() - w.size() - 1] : s[w.size()];
        return !isLetter(next);
    };
    for (std::string_view w : otherSigns)
        if (fits(w)) return w.size();
    constexpr std::size_t codeLength = 3;
    if (s.size() <= codeLength) return 0;
    const std::string_view code = atEnd ? s.substr(s.size() - codeLength) : s.substr(0, codeLength);
    if (!std::binary_search(currencyCodes.begin(), currencyCodes.end(), code)) return 0;
    return fits(code) ? codeLength : 0;
}

// A currency code or another sign, first or last (inside a sign or parentheses too), as the
// dollar sign that parseAmount places as it places its own: "EUR 12.50" as "$ 12.50",
// "(12,50 zł)" as "(12,50 $)".
std::string asDollar(std::string_view s)
{
    std::size_t lead = 0;
    while (lead < s.size() && lead < 2 && (s[lead] == '-' || s[lead] == '(')) ++lead;
    std::size_t from = 0, n = currencyWordAt(s.substr(lead), false);
    if (n) {
        from = lead;
    } else {
        const std::size_t trail = s.ends_with(')') ? 1 : 0;
        n = currencyWordAt(s.substr(0, s.size() - trail), true);
        from = s.size() - trail - n;
    }
    if (!n) return std::string(s);
    std::string out;
    out.reserve(s.size());
    out.append(s.substr(0, from));
    out.push_back('$');
    out.append(s.substr(from + n));
    return out;
}

// A bank's credit and debit marks after an amount ("20.07 CR", "20.07DR"): the amount before
// them, and whether it is a debit. Nothing when there is none.
std::optional<std::pair<std::string_view, bool>> bankMark(std::string_view s)
{
    for (std::string_view m : {"CR", "DR", "Cr", "Dr"})
        if (s.size() > m.size() && s.ends_with(m)) {
            std::string_view rest = trimSpaces(s.substr(0, s.size() - m.size()));
            if (!rest.empty() && !isLetter(rest.back())) return std::pair{rest, m[0] == 'D'};
        }
    return {};
}

// "20.07-" as "-20.07": a trailing minus after the last digit, as banks and mainframes write.
std::string leadingMinus(std::string_view s)
{
    std::string out;
    const bool trailing = s.size() >= 2 && s.back() == '-' && isDigit(s[s.size() - 2]);
    if (trailing) {
        out.push_back('-');
        s.remove_suffix(1);
    }
    out.append(s);
    return out;
}

// The digits of India's grouping, "1,23,456.78" (a first group of one or two, then groups of
// two, then one of three), with the commas dropped; other texts as they are. Only with a
// decimal point, as India writes it.
std::string indianGrouping(std::string s, char mark)
{
    const std::size_t first = s.find_first_of("0123456789");
    if (mark != '.' || first == std::string::npos) return s;
    std::size_t end = first;
    while (end < s.size() && (isDigit(s[end]) || s[end] == ',')) ++end;
    const std::string_view run = std::string_view(s).substr(first, end - first);
    const std::size_t lead = run.find(',');
    if (lead == run.npos || lead > 2 || run.size() < lead + 7) return s;
    // From lead on: ",DD" groups, then a last ",DDD".
    std::size_t at = lead;
    int pairs = 0;
    while (at + 3 < run.size() && run[at] == ',' && isDigit(run[at + 1]) && isDigit(run[at + 2]) &&
           run[at + 3] == ',') {
        at += 3;
        ++pairs;
    }
    if (pairs == 0 || at + 4 != run.size() || run[at] != ',' ||
        run.substr(at + 1).find(',') != run.npos)
        return s;
    s.erase(std::remove(s.begin() + static_cast<std::ptrdiff_t>(first),
                        s.begin() + static_cast<std::ptrdiff_t>(end), ','),
            s.begin() + static_cast<std::ptrdiff_t>(end));
    return s;
}

// Scientific notation as exporters write it ("1.30486E+03", "-2,007E1" with a decimal
// comma): read exactly, from its digits. Nothing for another form.
std::optional<Amount> scientific(std::string_view s, char mark)
{
    const std::size_t e = s.find_first_of("eE");
    if (e == s.npos || e == 0 || e + 1 >= s.size()) return {};
    std::string stored(s);
    for (std::size_t i = 0; i < e; ++i) {
        const char c = stored[i];
        if (c == mark)
            stored[i] = '.';
        else if (!isDigit(c) && !(i == 0 && (c == '-' || c == '+')))
            return {};
    }
    Amount a = parseStoredNumber(stored);
    if (!a.hundredths) return {};
    return a;
}

} // namespace

Amount parseShownAmount(std::string_view text, char mark)
{
    std::string_view trimmed = trimSpaces(text);
    bool debit = false;
    if (std::optional<std::pair<std::string_view, bool>> bank = bankMark(trimmed)) {
        if (bank->first.find_first_of("-(") != std::string_view::npos ||
            bank->first.find(minusSign) != std::string_view::npos)
            return parseAmount("x", mark); // a sign and a bank's mark: which one is meant
        trimmed = bank->first;
        debit = bank->second;
    }
    const std::string s = asDollar(replaceMinusSigns(leadingMinus(trimmed)));
    Amount a{};
    if (accountingZero(s))
        a = {0, {}, false};
    else if (std::optional<Amount> sci = scientific(s, mark))
        a = *sci;
    else
        a = parseAmount(signInside(indianGrouping(s, mark)), mark);
    if (debit && a.hundredths) a.hundredths = -*a.hundredths;
    return a;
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
