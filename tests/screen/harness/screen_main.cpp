// The main of every screen-test program: its one private server, started before the first test
// at the depth, size and extensions the program was built for, and ended after the last.
#include "session.h"

#ifndef HL_SCREEN_DEPTH
#define HL_SCREEN_DEPTH 24
#endif
#ifndef HL_SCREEN_WIDTH
#define HL_SCREEN_WIDTH 1024
#define HL_SCREEN_HEIGHT 768
#endif
#ifndef HL_SCREEN_RENDER
#define HL_SCREEN_RENDER true
#endif

namespace {

class ServerEnvironment : public ::testing::Environment {
  public:
    void SetUp() override
    {
        try {
            screen::startServer({.depth = HL_SCREEN_DEPTH,
                                 .width = HL_SCREEN_WIDTH,
                                 .height = HL_SCREEN_HEIGHT,
                                 .render = HL_SCREEN_RENDER});
        } catch (const xdrive::Failure& failure) {
            screen::endServer();
            FAIL() << failure.what();
        }
    }
    void TearDown() override { screen::endServer(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment);
    return RUN_ALL_TESTS();
}
