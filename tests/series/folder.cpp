// Writing the data folder and reading back what its series files hold.
#include "folder.h"

#include "layout.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace series {
namespace {

std::filesystem::path make_folder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/hl-series-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    return pattern;
}

// The scale a file is drawn on where it is first listed, and a number that tells it apart
// from the other files of that page.
struct Scale {
    std::int32_t divisor = 1;
    int index = 0;
};
Scale scale_of(const std::string& name)
{
    for (int m = 0; m < 2; ++m)
        if (name == consumption_file(m)) return {consumption_divisor(m), m + 3};
    for (int tab = 1; tab <= 7; ++tab)
        for (int index = 0; index < item_count[static_cast<std::size_t>(tab)]; ++index)
            if (item(tab, index).file == name) return {money_divisor(selector(tab, index)), index};
    throw std::invalid_argument("not a series file: " + name);
}

} // namespace

std::string big_endian(const Values& values)
{
    std::string bytes;
    for (std::int32_t value : values) {
        auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
    return bytes;
}

Values levels(const std::vector<int>& per_year, std::int32_t divisor)
{
    Values values;
    for (int level : per_year) values.push_back(level * divisor);
    return values;
}

Values default_series(const std::string& name)
{
    // Levels of 6 to 27 pixels, a different pattern per item: inside every plot area as
    // recorded, and the yellow trace of the early years reaches the top.
    Scale scale = scale_of(name);
    std::vector<int> per_year;
    for (int i = 0; i < 35; ++i)
        per_year.push_back(6 + 2 * scale.index + (i * (scale.index + 2)) % 7);
    return levels(per_year, scale.divisor);
}

Folder::Folder() : dir_(make_folder()) { reset(); }

Folder::~Folder()
{
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void Folder::reset()
{
    for (std::string_view name : series_files())
        write(std::string(name), default_series(std::string(name)));
    for (int year = 1991; year <= 2001; ++year) {
        Values records;
        for (int day = 0; day < 365; ++day) {
            records.push_back(100000 + 100 * day); // the husband's cents
            records.push_back(50000);              // the wife's
        }
        write("sav" + std::to_string(year) + ".dat", records);
    }
}

void Folder::write(const std::string& name, const Values& values)
{
    write_bytes(name, big_endian(values));
}

void Folder::write_bytes(const std::string& name, const std::string& bytes)
{
    // Written beside and renamed, so that the viewer never reads half a file.
    std::filesystem::path next = dir_ / (name + ".next");
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + next.string());
    }
    std::filesystem::rename(next, dir_ / name);
    bytes_[name] = bytes;
}

void Folder::remove(const std::string& name)
{
    std::filesystem::remove(dir_ / name);
    bytes_.erase(name);
}

void Folder::change(const std::string& name)
{
    Values values = series().at(name);
    std::int32_t step = scale_of(name).divisor * 3;
    for (std::int32_t& value : values) value += step;
    write(name, values);
}

Contents Folder::series() const
{
    Contents contents;
    for (const auto& [name, bytes] : bytes_) {
        if (name.starts_with("sav")) continue;
        Values values;
        for (std::size_t at = 0; at + 4 <= bytes.size() && values.size() < 35; at += 4) {
            std::uint32_t bits = 0;
            for (std::size_t k = 0; k < 4; ++k)
                bits = (bits << 8) | static_cast<unsigned char>(bytes[at + k]);
            values.push_back(static_cast<std::int32_t>(bits));
        }
        contents[name] = values;
    }
    return contents;
}

} // namespace series
