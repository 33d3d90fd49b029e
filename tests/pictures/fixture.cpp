// Writing the data folder and keeping the run and its pictures for the process's life.
#include "fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace pictest {
namespace {

std::vector<std::int32_t> everyYear(std::int32_t value) { return std::vector(35, value); }

std::vector<std::int32_t> everyDay(std::int32_t husband, std::int32_t wife)
{
    std::vector<std::int32_t> records;
    for (int day = 0; day < 365; ++day) records.insert(records.end(), {husband, wife});
    return records;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

std::string bytesOf(const std::vector<std::int32_t>& values)
{
    std::string bytes;
    for (std::int32_t v : values) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(u >> shift);
    }
    return bytes;
}

void writeData(const std::string& dir)
{
    writeFile(dir + "/sav1991.dat", bytesOf(everyDay(husband1991, wife1991)));
    writeFile(dir + "/sav1995.dat", bytesOf(everyDay(husband1995, wife1995)));
    writeFile(dir + "/fixmor.dat", bytesOf(everyYear(mortgage)));
    writeFile(dir + "/fixhse.dat", bytesOf(everyYear(insurance)));
    writeFile(dir + "/utgas.dat", bytesOf(everyYear(gasCost)));
    writeFile(dir + "/gaskwh.dat", bytesOf(everyYear(gasUse)));
    writeFile(dir + "/pppd.dat", bytesOf(everyYear(perPersonDay)));
}

int shotsScale()
{
    const char* n = std::getenv("HL_PICTURES_SCALE");
    return n ? std::atoi(n) : 1;
}

const Drawing& drawing()
{
    static const Scratch scratch;
    static const Drawing run = [] {
        Drawing d;
        const std::string data = scratch.path("data");
        d.out = scratch.path("pictures");
        std::filesystem::create_directory(data);
        writeData(data);
        std::vector<std::string> args{data, d.out};
        args.insert(args.end(), namedViews.begin(), namedViews.end());
        if (shotsScale() != 1) args.insert(args.begin(), {"--scale", std::to_string(shotsScale())});
        d.outcome = runShots(args);
        return d;
    }();
    return run;
}

const PngFile& png(const std::string& name)
{
    static std::map<std::string, PngFile> read;
    auto found = read.find(name);
    if (found != read.end()) return found->second;
    PngFile file = readPng(drawing().out + "/" + name);
    const int n = shotsScale();
    std::string why;
    if (n != 1 && file.error.empty()) {
        if (file.picture.width != 640 * n || file.picture.height != 480 * n)
            file.error = std::to_string(file.picture.width) + "x" +
                         std::to_string(file.picture.height) + " at scale " + std::to_string(n);
        else if (auto at1x = xdrive::reduced(file.picture, n, why))
            file.picture = *at1x;
        else
            file.error = why;
    }
    return read.emplace(name, std::move(file)).first->second;
}

} // namespace pictest
