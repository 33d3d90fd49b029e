// The main of every screen-test program: its one private server, started before the first test
// at the depth the program was built for, and ended after the last.
#include "session.h"

#ifndef HL_SCREEN_DEPTH
#define HL_SCREEN_DEPTH 24
#endif

namespace {

class ServerEnvironment : public ::testing::Environment {
  public:
    void SetUp() override
    {
        try {
            screen::start_server({.depth = HL_SCREEN_DEPTH});
        } catch (const xdrive::Failure& failure) {
            screen::end_server();
            FAIL() << failure.what();
        }
    }
    void TearDown() override { screen::end_server(); }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment);
    return RUN_ALL_TESTS();
}
