// Parsing the command line; every view is checked before anything is drawn.
#include "options.h"

#include "draw/draw.h"

#include <stdexcept>
#include <unistd.h>

namespace hl::shots {

// Turns argv into an Options value in one pass, then settles the operands. Options are acted on as
// they are met, while other words are set aside, so options may stand before, between or after
// DATA, OUT and the views. Views go through parseView only once the whole line has been read.
// Mistakes leave as std::invalid_argument, so a caller gets a complete Options or none.
const std::string_view usage =
    "usage: hearthledger-shots [--viewer PATH] [--scale N] DATA OUT [VIEW...]\n"
    "Runs the viewer in the folder DATA on a private X server (no display is needed) and\n"
    "writes pictures of its window as PNG files into the folder OUT, made if missing:\n"
    "  every page drawn from scratch, as the tab strip opens it: balances.png, income.png,\n"
    "  taxation.png, house.png, utilities.png, car.png, summary.png, analysis.png;\n"
    "  and each VIEW, reached by clicking its tab, its menu item and its view option:\n"
    "    TAB:ITEM[:MODE]  TAB     balances, income, ... analysis, or 0 to 7\n"
    "                     ITEM    a menu label (\"gas\", \"total-income\"), a data file name\n"
    "                             without .dat (\"utgas\"), a year on balances, or 0, 1, ...\n"
    "                     MODE    recorded, corrected or both, or 0 to 2 (corrected when\n"
    "                             left out; balances has no 'both')\n"
    "    written as TAB-ITEM-MODE.png, e.g. utilities:gas:both as utilities-gas-both.png,\n"
    "    balances:1995:0 as balances-1995-recorded.png.\n"
    "  --viewer PATH      the viewer to run (default: hearthledger in this program's folder)\n"
    "  --scale N          the viewer's --scale N, 1 to 4: pictures of 640N x 480N pixels\n"
    "Each picture is the whole 640x480 window once it has stopped changing. The files\n"
    "written are listed on standard output. Any error is reported on standard error\n"
    "with exit status 2.\n";

namespace {

// The viewer beside this program: the build puts both in the top of the build folder, and an
// install puts both in the same bin/.
std::string viewerBeside()
{
    // readlink adds no terminator and cuts a long path silently, so a result that fills all 4096
    // bytes may be incomplete and falls back to the bare name, as an error does.
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= self.size()) return "hearthledger";
    self.resize(static_cast<std::size_t>(length));
    // Keeps the slash: "/opt/bin/hearthledger-shots" gives "/opt/bin/hearthledger". Without a
    // slash, npos + 1 wraps to 0 and the bare name is left.
    return self.substr(0, self.rfind('/') + 1) + "hearthledger";
}

int scaleOf(std::string_view n)
{
    // Exactly one character is accepted, so "02" and "+2" are refused; comparing characters works
    // only while largestScale is a single digit.
    if (n.size() != 1 || n[0] < '1' || n[0] > '0' + hl::draw::largestScale)
        throw std::invalid_argument("--scale takes an N from 1 to " +
                                    std::to_string(hl::draw::largestScale) + ", not \"" +
                                    std::string(n) + "\"");
    return n[0] - '0';
}

} // namespace

Options parseOptions(int argc, char** argv)
{
    Options o;
    o.viewer = viewerBeside();
    std::vector<std::string_view> operands;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // The empty test must come before a[0]; an empty argument counts as an operand. After
        // "--", words starting with a dash are operands too.
        if (optionsEnd || a.empty() || a[0] != '-') {
            operands.push_back(a);
        } else if (a == "--") {
            optionsEnd = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--viewer") {
            // The next word is taken as the path even if it starts with a dash.
            if (++i == argc) throw std::invalid_argument("--viewer needs a PATH");
            o.viewer = argv[i];
        } else if (a.starts_with("--viewer=")) {
            o.viewer = a.substr(9);
        } else if (a == "--scale") {
            if (++i == argc) throw std::invalid_argument("--scale needs an N from 1 to 4");
            o.scale = scaleOf(argv[i]);
        } else {
            throw std::invalid_argument("unknown option " + std::string(a));
        }
    }
    // Help needs no operands, but an unknown option on the same line has already thrown.
    if (o.help) return o;
    if (operands.size() < 2) throw std::invalid_argument("DATA and OUT are needed");
    o.data = operands[0];
    o.out = operands[1];
    for (std::size_t i = 2; i < operands.size(); ++i) o.views.push_back(parseView(operands[i]));
    return o;
}

} // namespace hl::shots
