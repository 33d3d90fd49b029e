// The data folder the viewer imports a workbook into: one folder per workbook path under
// the user's cache, named so that a person can tell which workbook it holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hl::live {

// The 64-bit FNV-1a hash of the bytes.
[[nodiscard]] std::uint64_t fnv1a64(std::string_view bytes);

// The folder's name for the workbook at the absolute path: its base name (cut to 64 bytes,
// a control byte as '_'), '-', and the 16 lower-case hex digits of fnv1a64 of the path.
[[nodiscard]] std::string cacheFolderName(std::string_view absolutePath);

// The viewer's cache: XDG_CACHE_HOME (when absolute) or HOME's .cache, then "hearthledger";
// empty when neither is set. The two values are passed in so that the choice is testable.
[[nodiscard]] std::string cacheRoot(const char* xdgCacheHome, const char* home);

// Makes the cache folder of the workbook at the absolute path, with every missing parent
// (mode 0700, as the cache is private to the user), and sets folder to it. The cache root and
// the workbook's folder must each be the user's own private folder (openPrivateFolder); the
// workbook's folder is made and opened relative to the open root. False with errno set when
// there is no cache root or a step fails; a name that is there but no folder is ENOTDIR; a
// folder that fails the check is EPERM, with refused (when given) its line. When opened is
// given, it receives the open workbook's folder, checked, for the caller to enter and close.
[[nodiscard]] bool makeCacheFolder(std::string_view absolutePath, std::string& folder,
                                   std::string* refused = nullptr, int* opened = nullptr);

} // namespace hl::live
