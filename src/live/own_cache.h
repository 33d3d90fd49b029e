// The viewer's own cache folders: which folder is one of them, and the sweep at the start of
// those whose workbook has been gone for more than 30 days.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hl::live {

// Whether the name has the form cacheFolderName gives: a base name, '-', and 16 lower-case
// hex digits.
[[nodiscard]] bool isCacheFolderName(std::string_view name);

// Whether the folder at the absolute path dir is one the viewer makes for a workbook: a
// folder of the cache root (after links, as dir is) whose name has the cache folder's form.
// Its imports need not reach the disk: the workbook is the truth, and a crash costs one more
// import.
[[nodiscard]] bool isOwnCacheFolder(const std::string& dir);

// A workbook gone for longer takes its cache folder with it.
constexpr std::int64_t goneForNs = 30LL * 24 * 3600 * 1'000'000'000;

// The file of a cache folder whose modification time is when a start of the viewer first
// found the folder's workbook gone; removed when the workbook is back.
constexpr std::string_view goneMarkerName = ".hearthledger-gone";

// At the viewer's start: each of the viewer's own folders in the cache root (the cache folder's
// name form, a source record of a workbook), but for the working folder, whose workbook is
// gone, is marked so the first time, and removed once it has been gone for goneForNs: the files
// the tool and the viewer make in it, then the folder. A folder holding anything else (or an
// interrupted import's journal) stays. nowNs is the CLOCK_REALTIME time, in ns.
void sweepCache(std::int64_t nowNs);

// sweepCache at the time it is now.
void sweepCacheNow();

} // namespace hl::live
