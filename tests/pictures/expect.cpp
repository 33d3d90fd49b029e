// Expected text needs a server of its own, started once for the test process.
#include "expect.h"

#include "xdriver/server.h"
#include "xdriver/text.h"

#include <cstdio>

namespace pictest {
namespace {

// Turns a pixel or text comparison into a GoogleTest result whose failure message gives the
// position and the colours as six hex digits. pixelIs reads the picture directly, while textIs
// hands the bytes, position and both colours to compareText, where an empty result means a match.
std::string hex(std::uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", colour);
    return text;
}

xdrive::Server& textServer()
{
    // Constructed by the first textIs call, so a process that checks only pixels makes none.
    static xdrive::Server server;
    return server;
}

} // namespace

testing::AssertionResult pixelIs(const xdrive::Picture& picture, int x, int y, std::uint32_t colour)
{
    // Tested before at() is called: x = 640 in a 640 wide picture ends here with a message.
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the picture";
    const std::uint32_t found = picture.at(x, y);
    if (found == colour) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << x << ", " << y << ") is " << hex(found) << ", not " << hex(colour);
}

testing::AssertionResult textIs(const xdrive::Picture& picture, const std::string& bytes, int x,
                                int baseline, std::uint32_t colour, std::uint32_t background)
{
    if (auto m =
            xdrive::compareText(textServer(), picture, {bytes, x, baseline, colour, background}))
        return testing::AssertionFailure() << "\"" << bytes << "\" at (" << x << ", " << baseline
                                           << ") in " << hex(colour) << ": " << m->describe();
    return testing::AssertionSuccess();
}

} // namespace pictest
