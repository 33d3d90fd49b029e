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
// amount: it may stand for a value left out. What is wrong is parseAmount's.
[[nodiscard]] Amount parseShownAmount(std::string_view text, char mark);

// The decimal mark of a file's amounts, or the amount that contradicts the others.
struct MarkChoice {
    std::optional<char> mark; // '.' or ','; empty when the amounts contradict each other
    // When they do: the first amount that reads with one mark only (setting the file's), and
    // the first after it that reads with the other mark only, as indexes into the texts.
    std::size_t setting = 0;
    std::size_t breaking = 0;
};

// The decimal mark of a file whose amount texts these are (other cells among them, which
// read with neither mark, are passed over), and whose cells are cut by separator:
// - asked, when the user said which (import --decimal);
// - else the mark that the amounts that read one way only read with: "1.304,86" and
//   "1124,61" with ',', "1304.86" and "1,234.56" with '.';
// - where every amount reads both ways ("1,234", "20"), the separator's: ',' when cut by
//   semicolons or tabs, '.' when by commas;
// - where one amount reads with one mark only and another with the other only, no mark.
[[nodiscard]] MarkChoice decimalMarkOf(std::span<const std::string_view> texts, char separator,
                                       std::optional<char> asked = {});

// What is wrong with a file whose amounts contradict each other, said of the breaking amount
// (so after "FILE:LINE: " of its cell): the mark it reads with, the mark the setting amount
// (on settingLine) reads with, and the option that decides.
[[nodiscard]] std::string markConflict(std::string_view breaking, std::string_view setting,
                                       int settingLine);

} // namespace hl::tool
