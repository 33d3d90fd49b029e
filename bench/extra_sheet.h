// The sample household's workbooks with a sheet of a million cells beside the household's own,
// a sheet the import leaves alone, as a household's workbook may keep its transactions.
#pragma once

#include <string>

namespace bench {

constexpr int extraRows = 333334; // of three cells each: a date, an amount and a payee

// Writes the ODS (from sample/household.ods) or the XLSX (from the household's XLSX) at from
// with the extra sheet before the household's sheets, as to; exits when it cannot.
void writeOdsWithExtraSheet(const std::string& from, const std::string& to);
void writeXlsxWithExtraSheet(const std::string& from, const std::string& to);

} // namespace bench
