// The central directory and the small entries of a zip, read here with zlib's raw inflate,
// so that the workbook rule needs no zip library.
#include "data/zip_entries.h"

#include "data/file_read.h"
#include "data/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace hl {
namespace {

constexpr std::size_t centralHeader = 46, localHeader = 30;
constexpr std::uint64_t saturated32 = 0xFFFFFFFF;

std::uint64_t little(const unsigned char* at, int bytes)
{
    std::uint64_t v = 0;
    for (int k = bytes; k-- > 0;) v = v << 8 | at[k];
    return v;
}

// Takes the sizes and the offset that an entry's zip64 extra field gives for those its
// directory record saturates, in the order the field holds them; false when the field
// lacks one that is needed.
bool takeZip64(const unsigned char* extra, std::size_t length, std::uint64_t& size,
               std::uint64_t& packed, std::uint64_t& header)
{
    for (std::size_t at = 0; at + 4 <= length;) {
        const std::uint64_t id = little(extra + at, 2), bytes = little(extra + at + 2, 2);
        if (at + 4 + bytes > length) return false;
        if (id == 0x0001) {
            const unsigned char* field = extra + at + 4;
            std::size_t used = 0;
            for (std::uint64_t* value : {&size, &packed, &header}) {
                if (*value != saturated32) continue;
                if (used + 8 > bytes) return false;
                *value = little(field + used, 8);
                used += 8;
            }
            return true;
        }
        at += 4 + bytes;
    }
    return size != saturated32 && packed != saturated32 && header != saturated32;
}

// Where the entry's data begins, from its local header, which must match the directory's
// record: nothing when it does not, or when the data runs past end.
std::optional<std::uint64_t> dataStart(int fd, const ZipEntryInfo& entry, std::uint64_t header,
                                       std::uint64_t end)
{
    unsigned char local[localHeader];
    if (header > end || !readAt(fd, local, sizeof local, static_cast<off_t>(header)) ||
        std::memcmp(local, "PK\x03\x04", 4) != 0 || little(local + 8, 2) != entry.method ||
        little(local + 26, 2) != entry.name.size())
        return {};
    std::string name(entry.name.size(), '\0');
    if (!readAt(fd, name.data(), name.size(), static_cast<off_t>(header + localHeader)) ||
        name != entry.name)
        return {};
    const std::uint64_t data = header + localHeader + name.size() + little(local + 28, 2);
    if (data > end || entry.packed > end - data) return {};
    return data;
}

bool inflateEntry(int fd, const ZipEntryInfo& entry, std::string& bytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    // One byte more than the entry's size is room for, so that more bytes than it are seen.
    bytes.assign(entry.size + 1, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_out = static_cast<uInt>(bytes.size());
    std::vector<unsigned char> chunk(64 * 1024);
    std::uint64_t taken = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.avail_in == 0) {
            const std::size_t n = static_cast<std::size_t>(
                std::min<std::uint64_t>(chunk.size(), entry.packed - taken));
            if (n == 0 || !readAt(fd, chunk.data(), n, static_cast<off_t>(entry.data + taken)))
                break;
            taken += n;
            stream.next_in = chunk.data();
            stream.avail_in = static_cast<uInt>(n);
        }
        status = inflate(&stream, Z_NO_FLUSH);
    }
    const bool whole = status == Z_STREAM_END && stream.total_out == entry.size;
    inflateEnd(&stream);
    bytes.resize(whole ? entry.size : 0);
    return whole;
}

} // namespace

std::optional<std::vector<ZipEntryInfo>> zipEntries(int fd, off_t size)
{
    const std::optional<ZipDirectory> d = zipDirectory(fd, size);
    if (!d || !d->oneDisk || !d->endsFile || d->offset > d->endsAt ||
        d->bytes != d->endsAt - d->offset ||
        d->bytes > static_cast<std::uint64_t>(zip_bounds::directoryBytes) ||
        d->entries > static_cast<std::uint64_t>(zip_bounds::entries))
        return {};
    std::vector<unsigned char> directory(d->bytes);
    if (!readAt(fd, directory.data(), directory.size(), static_cast<off_t>(d->offset))) return {};
    std::vector<ZipEntryInfo> entries;
    std::size_t at = 0;
    for (std::uint64_t k = 0; k < d->entries; ++k) {
        const unsigned char* record = directory.data() + at;
        if (directory.size() - at < centralHeader || std::memcmp(record, "PK\x01\x02", 4) != 0)
            return {};
        const std::size_t nameBytes = little(record + 28, 2), extraBytes = little(record + 30, 2),
                          length = centralHeader + nameBytes + extraBytes + little(record + 32, 2);
        if (directory.size() - at < length) return {};
        ZipEntryInfo e;
        e.flags = static_cast<std::uint16_t>(little(record + 8, 2));
        e.method = static_cast<std::uint16_t>(little(record + 10, 2));
        e.crc = static_cast<std::uint32_t>(little(record + 16, 4));
        e.packed = little(record + 20, 4);
        e.size = little(record + 24, 4);
        std::uint64_t header = little(record + 42, 4);
        e.name.assign(reinterpret_cast<const char*>(record + centralHeader), nameBytes);
        if (!takeZip64(record + centralHeader + nameBytes, extraBytes, e.size, e.packed, header) ||
            little(record + 34, 2) != 0)
            return {};
        const std::optional<std::uint64_t> data = dataStart(fd, e, header, d->offset);
        if (!data) return {};
        e.data = *data;
        entries.push_back(std::move(e));
        at += length;
    }
    if (at != directory.size()) return {};
    return entries;
}

const ZipEntryInfo* findEntry(const std::vector<ZipEntryInfo>& entries, std::string_view name)
{
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const ZipEntryInfo& e) { return e.name == name; });
    return found == entries.end() ? nullptr : &*found;
}

bool readSmallEntry(int fd, const ZipEntryInfo& entry, std::size_t limit, std::string& bytes)
{
    bytes.clear();
    constexpr std::uint16_t encrypted = 1;
    if (entry.flags & encrypted || entry.size > limit ||
        entry.size > entry.packed * static_cast<std::uint64_t>(zip_bounds::inflation))
        return false;
    bool whole = false;
    if (entry.method == 0 && entry.packed == entry.size) {
        bytes.assign(entry.size, '\0');
        whole = readAt(fd, bytes.data(), bytes.size(), static_cast<off_t>(entry.data));
    } else if (entry.method == Z_DEFLATED) {
        whole = inflateEntry(fd, entry, bytes);
    }
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    if (!whole || crc != entry.crc) bytes.clear();
    return whole && crc == entry.crc;
}

} // namespace hl
