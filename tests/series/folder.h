// The viewer's working folder for the tests: all 44 annual series files and the 11 balance
// files, each holding values the test chose, and what the viewer reads back from them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace series {

using Values = std::vector<std::int32_t>;

// What a file gives the viewer: its whole big-endian values, at most 35 for a series file.
// A missing file is absent from the map.
using Contents = std::map<std::string, Values>;

// The bytes of the values, each big-endian.
[[nodiscard]] std::string big_endian(const Values& values);

// The 35 values of a series whose level on its own page, as recorded, is the given number of
// pixels each year: value = level x the page's divisor.
[[nodiscard]] Values levels(const std::vector<int>& per_year, std::int32_t divisor);

class Folder {
  public:
    Folder();  // a fresh folder holding the default files
    ~Folder(); // removes the folder
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return dir_; }

    // Every file back to its default: each series a distinct step pattern that stays inside its
    // page's plot area as recorded, and 365 days of small balances for every year.
    void reset();
    void write(const std::string& name, const Values& values);
    void write_bytes(const std::string& name, const std::string& bytes);
    void remove(const std::string& name);
    // Rewrites a series with every value raised, so that a redraw of it can be seen.
    void change(const std::string& name);

    // What the series files give now: at most 35 whole values each.
    [[nodiscard]] Contents series() const;

  private:
    std::filesystem::path dir_;
    std::map<std::string, std::string> bytes_;
};

// The default values of a series file.
[[nodiscard]] Values default_series(const std::string& name);

} // namespace series
