// The central directory and the small entries of a zip, read here with zlib's raw inflate,
// so that the workbook rule needs no zip library.
#include "data/zip_entries.h"

#include "data/file_read.h"
#include "data/zip_archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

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

// Whether the extra fields are whole: each header's length within them (a few bytes of
// padding after the last may follow); with each field given to take.
template <typename Take> bool wholeExtra(const unsigned char* extra, std::size_t length, Take take)
{
    std::size_t at = 0;
    for (; at + 4 <= length; at += 4 + little(extra + at + 2, 2)) {
        const std::size_t bytes = little(extra + at + 2, 2);
        if (at + 4 + bytes > length) return false;
        take(little(extra + at, 2), extra + at + 4, bytes);
    }
    return true;
}

// Takes the sizes and the offset that a zip64 extra field gives for those saturated, in the
// order the field holds them; false when the field lacks one that is needed.
bool takeZip64(const unsigned char* extra, std::size_t length,
               std::initializer_list<std::uint64_t*> values)
{
    bool found = false, whole = true;
    const bool fields = wholeExtra(
        extra, length, [&](std::uint64_t id, const unsigned char* field, std::size_t bytes) {
            if (id != 0x0001 || found) return;
            found = true;
            std::size_t used = 0;
            for (std::uint64_t* value : values) {
                if (*value != saturated32) continue;
                if (used + 8 > bytes) {
                    whole = false;
                    return;
                }
                *value = little(field + used, 8);
                used += 8;
            }
        });
    if (!fields || !whole) return false;
    for (std::uint64_t* value : values)
        if (*value == saturated32) return false;
    return true;
}

// What the directory's record of an entry says, that its local header must say too.
struct Record {
    ZipEntryInfo entry;
    std::uint64_t header = 0;
    std::uint64_t needed = 0, time = 0, date = 0;
};

// Where the entry's data begins, from its local header, which must match the directory's
// record: nothing when it does not, or when the data runs past end. A local header whose
// entry is followed by a data descriptor may leave its checksum and sizes zero.
std::optional<std::uint64_t> dataStart(int fd, const Record& r, std::uint64_t end)
{
    const ZipEntryInfo& e = r.entry;
    unsigned char local[localHeader];
    if (r.header > end || !readAt(fd, local, sizeof local, static_cast<off_t>(r.header)) ||
        std::memcmp(local, "PK\x03\x04", 4) != 0 || little(local + 4, 2) != r.needed ||
        little(local + 8, 2) != e.method || little(local + 10, 2) != r.time ||
        little(local + 12, 2) != r.date || little(local + 26, 2) != e.name.size())
        return {};
    const std::size_t extraBytes = little(local + 28, 2);
    std::string rest(e.name.size() + extraBytes, '\0');
    if (!readAt(fd, rest.data(), rest.size(), static_cast<off_t>(r.header + localHeader)) ||
        rest.compare(0, e.name.size(), e.name) != 0)
        return {};
    const auto* extra = reinterpret_cast<const unsigned char*>(rest.data()) + e.name.size();
    std::uint64_t crc = little(local + 14, 4), packed = little(local + 18, 4),
                  size = little(local + 22, 4);
    constexpr std::uint64_t describedAfter = 8;
    const bool described =
        (little(local + 6, 2) & describedAfter) && crc == 0 && packed == 0 && size == 0;
    if (!wholeExtra(extra, extraBytes, [](std::uint64_t, const unsigned char*, std::size_t) {}))
        return {};
    if (!described && (packed == saturated32 || size == saturated32) &&
        !takeZip64(extra, extraBytes, {&size, &packed}))
        return {};
    if (!described && (crc != e.crc || packed != e.packed || size != e.size)) return {};
    const std::uint64_t data = r.header + localHeader + rest.size();
    if (data > end || e.packed > end - data) return {};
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

// Whether no two entries have one name: a zip that has two is none.
bool distinct(const std::vector<ZipEntryInfo>& entries)
{
    std::vector<std::string_view> names;
    names.reserve(entries.size());
    for (const ZipEntryInfo& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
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
        Record r;
        ZipEntryInfo& e = r.entry;
        r.needed = little(record + 6, 2);
        e.flags = static_cast<std::uint16_t>(little(record + 8, 2));
        e.method = static_cast<std::uint16_t>(little(record + 10, 2));
        r.time = little(record + 12, 2);
        r.date = little(record + 14, 2);
        e.crc = static_cast<std::uint32_t>(little(record + 16, 4));
        e.packed = little(record + 20, 4);
        e.size = little(record + 24, 4);
        r.header = little(record + 42, 4);
        e.name.assign(reinterpret_cast<const char*>(record + centralHeader), nameBytes);
        const unsigned char* extra = record + centralHeader + nameBytes;
        if (!wholeExtra(extra, extraBytes, [](std::uint64_t, const unsigned char*, std::size_t) {}))
            return {};
        if ((e.size == saturated32 || e.packed == saturated32 || r.header == saturated32) &&
            !takeZip64(extra, extraBytes, {&e.size, &e.packed, &r.header}))
            return {};
        const std::optional<std::uint64_t> data = dataStart(fd, r, d->offset);
        if (!data) return {};
        e.data = *data;
        entries.push_back(std::move(e));
        at += length;
    }
    if (at != directory.size() || !distinct(entries)) return {};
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
