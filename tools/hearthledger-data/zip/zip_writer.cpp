// The archive is built in a libzip buffer source, which zip_close fills, then read out of it.
#include "zip/zip_writer.h"

#include <zip.h>

namespace hl::tool {
namespace {

// Adds every entry to the open archive; false, with the reason, at the first that fails.
bool addEntries(zip_t* zip, const std::vector<ZipEntry>& entries, std::string& why)
{
    for (const ZipEntry& e : entries) {
        zip_source_t* source = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t index = source ? zip_file_add(zip, e.name.c_str(), source, 0) : -1;
        if (index < 0) zip_source_free(source);
        if (index < 0 ||
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                     e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0) {
            why = e.name + ": " + zip_strerror(zip);
            return false;
        }
    }
    return true;
}

// The bytes that the buffer source holds after the archive was closed into it.
bool readOut(zip_source_t* buffer, std::string& archive, std::string& why)
{
    if (zip_source_open(buffer) != 0) {
        why = zip_error_strerror(zip_source_error(buffer));
        return false;
    }
    archive.clear();
    char chunk[1 << 16];
    zip_int64_t n = 0;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
        archive.append(chunk, static_cast<std::size_t>(n));
    if (n < 0) why = zip_error_strerror(zip_source_error(buffer));
    zip_source_close(buffer);
    return n == 0;
}

} // namespace

bool zipArchive(const std::vector<ZipEntry>& entries, std::string& archive, std::string& why)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!zip) {
        why = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(buffer);
        return false;
    }
    zip_error_fini(&error);
    zip_source_keep(buffer); // it outlives the archive, which frees it on closing otherwise
    bool ok = addEntries(zip, entries, why);
    if (!ok)
        zip_discard(zip);
    else if (zip_close(zip) != 0) {
        why = zip_strerror(zip);
        zip_discard(zip);
        ok = false;
    }
    ok = ok && readOut(buffer, archive, why);
    zip_source_free(buffer);
    return ok;
}

} // namespace hl::tool
