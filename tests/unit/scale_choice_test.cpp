// The arithmetic of the scale choice: Xft.dpi's text to a scale, and the screen's fit.
#include "app/scale_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleOfDpi, RoundsDpiOver96WithinOneToTheLargest)
{
    struct Case {
        const char* dpi;
        int scale;
    };
    // The null pointer stands for an absent resource. Halves round up: 143 / 96 is 1.49 and gives
    // 1, 144 / 96 is 1.5 and gives 2, and 480 / 96 is 5 but is held to 4. Text after a leading
    // number is ignored, and "inf" falls back to 1 while the finite 1e300 reaches the largest.
    const Case cases[] = {{nullptr, 1}, {"", 1},     {"abc", 1},   {"96", 1},    {"95.9", 1},
                          {"0", 1},     {"-192", 1}, {"nan", 1},   {"inf", 1},   {"143", 1},
                          {"144", 2},   {"192", 2},  {"192.0", 2}, {"239", 2},   {"240", 3},
                          {"288", 3},   {"336", 4},  {"384", 4},   {"480", 4},   {"1e300", 4},
                          {"72", 1},    {"120", 1},  {" 192", 2},  {"192dpi", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(hl::scaleOfDpi(c.dpi), c.scale) << (c.dpi ? c.dpi : "(absent)");
}

TEST(FittingScale, IsTheLargestUpToTheOneAskedWhoseWindowFits)
{
    struct Case {
        int asked, width, height, scale;
    };
    // Each step of scale takes 640 x 480, so 2 needs 1280 x 960 and one pixel less in either
    // direction gives 1. Scale 1 is the floor even on 320 x 240, where it does not fit.
    const Case cases[] = {{1, 1024, 768, 1},  {2, 1024, 768, 1},  {2, 1280, 960, 2},
                          {2, 1279, 960, 1},  {2, 1280, 959, 1},  {3, 1920, 1080, 2},
                          {3, 1920, 1440, 3}, {4, 3840, 2160, 4}, {4, 2560, 1600, 3},
                          {4, 2559, 1920, 3}, {1, 320, 240, 1},   {3, 320, 240, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(hl::fittingScale(c.asked, c.width, c.height), c.scale)
            << c.asked << " on " << c.width << "x" << c.height;
}

} // namespace
