// The recorder of the tour benchmark, linked with the recording hooks that tour_bench is kept
// free of: it opens a window like the viewer's at the scale on the display, makes one tour,
// records two more, and writes the recording to the file when both recorded the same. Its
// working directory is the data folder.
//
//     tour_record DISPLAY SCALE FILE
#include "hooks.h"
#include "recording.h"
#include "tour.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace {

bench::Tour recorded()
{
    bench::Tour t;
    bench::startRecording(t);
    const int clicks = bench::tour();
    bench::stopRecording();
    t.clicks = clicks;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tour_record DISPLAY SCALE FILE\n");
        return 2;
    }
    try {
        bench::openViewer(argv[1], std::atoi(argv[2]));
        bench::tour();
        const bench::Tour t = recorded();
        if (!(recorded() == t)) throw std::runtime_error("two tours drew or read differently");
        bench::closeViewer();
        bench::save(t, argv[3]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tour_record: %s\n", e.what());
        return 1;
    }
}
