// The drop's folder: the viewer's own cache folders by their place and name, a workbook's
// own made as the command line makes it.
#include "live/drop_folder.h"

#include "live/cache_folder.h"
#include "live/own_cache.h"

namespace hl::live {

bool folderForDrop(const std::string& shown, const std::string& book, std::string& folder,
                   std::string& refused, int& opened)
{
    opened = -1;
    if (!isOwnCacheFolder(shown)) {
        folder = shown;
        return true;
    }
    return makeCacheFolder(book, folder, &refused, &opened);
}

} // namespace hl::live
