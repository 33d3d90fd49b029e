// Amounts written as text in a CSV file, in the forms spreadsheets show beyond those
// parseAmount reads, and the decimal mark of a file decided from all its amounts.
#pragma once

#include "table/decimal.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hl::tool {

// parseAmount's amount, and besides: the minus sign U+2212 where '-' may stand ("−314.27");
// the parentheses of a negative with the currency sign outside them ("$(20.07)", "(20,07) €");
// and the accounting format's zero, a dash alone beside a currency sign, with or without
// spaces between ("$ -", "$-", "- €", "£ -"), which is 0. A dash alone ("-") is still no
// amount: it may stand for a value left out. Besides £, $ and €, a currency code of ISO 4217
// ("EUR 12.50", "12.50USD") or the signs ¥ ₹ ₩ ₽ ₺ ₪ R$ kr zł Kč Ft Fr. stand where
// those may; a bank's CR or DR follows an amount without a sign ("20.07 DR" is -20.07); a minus may
// follow the digits ("20.07-"); scientific notation is read exactly ("1.30486E+03" is 1304.86);
// with a decimal point, India's grouping ("1,23,456.78"). What is wrong is parseAmount's.
[[nodiscard]] Amount parseShownAmount(std::string_view text, char mark);

// The decimal mark of a file's amounts, or why none is taken.
struct MarkChoice {
    std::optional<char> mark; // '.' or ','; empty when the amounts do not settle it
    // When they contradict each other: the first amount that reads with one mark only
    // (setting the file's), and the first after it that reads with the other mark only, as
    // indexes into the texts. When nothing settles it (unsettled): setting is the first amount
    // that the two marks read as different figures.
    std::size_t setting = 0;
    std::size_t breaking = 0;
    bool unsettled = false;
};

// The decimal mark of a file whose amount texts these are (other cells among them, which
// read with neither mark, are passed over), and whose cells are cut by separator:
// - asked, when the user said which (import --decimal);
// - else the mark that the amounts that read one way only, and exactly, read with: "1.304,86"
//   and "1124,61" with ',', "1304.86" and "1,234.56" with '.'. A reading that would need
//   rounding to the cent proves nothing ("1,305" is not 1.305 rounded, nor so 1305);
// - where no amount proves a mark and the two marks read some amount as different figures
//   ("1,305", "2.258"), no mark: the file is unsettled, and the user says which;
// - where every amount reads as the same figure either way ("20", "1 234"), the
//   separator's, which changes nothing: ',' when cut by semicolons or tabs, '.' by commas;
// - where one amount reads with one mark only and another with the other only, no mark.
[[nodiscard]] MarkChoice decimalMarkOf(std::span<const std::string_view> texts, char separator,
                                       std::optional<char> asked = {});

// What is wrong with a file whose amounts contradict each other, said of the breaking amount
// (so after "FILE:LINE: " of its cell): the mark it reads with, the mark the setting amount
// (on settingLine) reads with, and the option that decides.
[[nodiscard]] std::string markConflict(std::string_view breaking, std::string_view setting,
                                       int settingLine);
// The same, the setting amount's place said as given ("series!B2").
[[nodiscard]] std::string markConflictAt(std::string_view breaking, std::string_view setting,
                                         std::string_view settingPlace);

// What is wrong with a file whose amounts do not settle the mark, said of the first amount
// that the two marks read differently (after "FILE:LINE: " of its cell): both readings, and
// the option that decides.
[[nodiscard]] std::string markUnsettled(std::string_view amount);

} // namespace hl::tool
