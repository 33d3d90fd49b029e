// What a cell of a source's table holds, whatever its kind: an amount, a text for names and
// messages, or the reason it holds nothing usable (an error value, a formula never computed).
#pragma once

#include "table/decimal.h"
#include "table/table.h"

#include <optional>
#include <string>

namespace hl::tool {

// A number cell's stored decimal, or a text cell's amount as written (with the table's
// decimal mark, in every form readers/amount_text.h reads). A blank cell is no amount; the
// caller says what is missing.
[[nodiscard]] Amount amountOf(const Table& table, const Cell& cell);

// The cell as text: a text or number cell's value, a date cell as YYYY-MM-DD, "" when blank.
[[nodiscard]] std::string textOf(const Cell& cell);

// The text in single quotes, as messages show what a cell holds: 'n/a', cut to 40 characters
// and with the bytes a terminal would not show plainly escaped (table/shown_text.h).
[[nodiscard]] std::string quoted(std::string_view text);

// Why an error value or a formula without a stored value cannot be read; empty for the rest.
[[nodiscard]] std::optional<std::string> unusable(const Cell& cell);

} // namespace hl::tool
