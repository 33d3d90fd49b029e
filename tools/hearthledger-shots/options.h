// The command line of hearthledger-shots.
#pragma once

#include "views.h"

#include <string>
#include <string_view>
#include <vector>

namespace hl::shots {

extern const std::string_view usage;

struct Options {
    bool help = false;
    std::string viewer; // the viewer binary
    std::string data;   // the folder of data files the viewer runs in
    std::string out;    // the folder the pictures are written to
    std::vector<View> views;
    int scale = 1; // every pixel of the window an N by N block
};

// Throws std::invalid_argument saying what is wrong with the command line.
[[nodiscard]] Options parseOptions(int argc, char** argv);

} // namespace hl::shots
