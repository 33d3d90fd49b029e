// Writing the data folder and keeping the run and its pictures for the process's life.
#include "fixture.h"

#include "support/data_files.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace pictest {
namespace {

// Builds the test inputs on disk, runs the program over them once and hands out the decoded
// pictures by name. png goes through drawing, whose first call writes the data folder and runs the
// program; later calls reuse that run. The scale from the environment is used twice, as an
// argument of the run and to reduce the pictures in png, and has to be the same both times.
std::vector<std::int32_t> everyYear(std::int32_t value) { return std::vector(35, value); }

} // namespace

void writeData(const std::string& dir)
{
    using namespace hl::test;
    writeFile(dir + "/sav1991.dat", recordBytes(sameEveryDay(365, husband1991, wife1991)));
    writeFile(dir + "/sav1995.dat", recordBytes(sameEveryDay(365, husband1995, wife1995)));
    writeValues(dir + "/fixmor.dat", everyYear(mortgage));
    writeValues(dir + "/fixhse.dat", everyYear(insurance));
    writeValues(dir + "/utgas.dat", everyYear(gasCost));
    writeValues(dir + "/gaskwh.dat", everyYear(gasUse));
    writeValues(dir + "/pppd.dat", everyYear(perPersonDay));
}

int shotsScale()
{
    const char* n = std::getenv("HL_PICTURES_SCALE");
    // Text that is not a number gives 0, which differs from 1 and so reaches the program as
    // --scale 0.
    return n ? std::atoi(n) : 1;
}

const Drawing& drawing()
{
    // Static because png reads pictures from this folder after drawing has returned.
    static const ScratchFolder scratch("hearthledger-pictures");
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
        // At scale 2 the file must be 1280 by 960 before it is reduced.
        if (file.picture.width != 640 * n || file.picture.height != 480 * n)
            file.error = std::to_string(file.picture.width) + "x" +
                         std::to_string(file.picture.height) + " at scale " + std::to_string(n);
        else if (auto at1x = xdrive::reduced(file.picture, n, why))
            file.picture = *at1x;
        else
            file.error = why;
    }
    // A failed read is kept too, with its error. Map entries do not move on insertion, so
    // references returned earlier stay valid.
    return read.emplace(name, std::move(file)).first->second;
}

} // namespace pictest
