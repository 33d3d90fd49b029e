// The floor an import of a workbook is measured against: its zip entries inflated by libzip
// and parsed by Expat with namespace processing, counting the events and doing nothing else.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// The events (element starts and ends, pieces of text) of the workbook's XML entries that an
// import reads: content.xml of an ODS file, every .xml entry under xl/ of an XLSX file; -1
// when the file cannot be opened as a zip.
[[nodiscard]] std::int64_t floorEvents(const std::string& path);

} // namespace bench
