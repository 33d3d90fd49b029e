// The private server of a test program, fixture folders, the viewer's life in a test, and main.
#include "screen.h"

#include <cstdlib>

namespace screen {
namespace {

constexpr xdrive::milliseconds exit_timeout{5000};

// Set and cleared by ServerEnvironment; the tests reach it through server().
std::unique_ptr<xdrive::Server> the_server;

class ServerEnvironment : public ::testing::Environment {
  public:
    void SetUp() override
    {
        try {
            the_server = std::make_unique<xdrive::Server>();
            xdrive::default_font(*the_server);
        } catch (const xdrive::Failure& failure) {
            // A server that started but failed the font step is dropped too, so server() throws
            // afterwards instead of handing out one that is half set up.
            the_server.reset();
            FAIL() << failure.what();
        }
    }
    void TearDown() override { the_server.reset(); }
};

} // namespace

xdrive::Server& server()
{
    if (!the_server) throw xdrive::Failure("the private X server is not running");
    return *the_server;
}

Folder::Folder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "screen-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    path_ = pattern;
}

Folder::~Folder()
{
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// The order matters. Whether the viewer still runs is asked before kill(), since afterwards an
// early exit could not be told from ours. Standard error is read once the viewer is dead, so late
// output is included. Waiting for the window to go keeps the next test's wait_for_window, which is
// given just the server, from finding the old one.
void ViewerTest::TearDown()
{
    if (!viewer_) return;
    if (!exit_awaited_ && !viewer_->running())
        ADD_FAILURE() << "the viewer ended by itself ("
                      << viewer_->wait_exit(xdrive::milliseconds(0))->describe() << ")";
    viewer_->kill();
    EXPECT_EQ(viewer_->errors(), "") << "the viewer wrote to its standard error";
    if (window_ != None) xdrive::wait_until_gone(server(), window_);
}

void ViewerTest::write_year(int year, const Records& records)
{
    screen::write_year(folder(), year, records);
}

const xdrive::Picture& ViewerTest::start()
{
    viewer_ = std::make_unique<xdrive::Viewer>(
        xdrive::Launch{HL_VIEWER, folder().string(), &server(), std::nullopt});
    try {
        window_ = xdrive::wait_for_window(server());
    } catch (const xdrive::Failure& failure) {
        // A zero timeout asks for the exit status without waiting, so the message can tell a
        // viewer that died from one that shows no window.
        auto status = viewer_->wait_exit(xdrive::milliseconds(0));
        throw xdrive::Failure(std::string(failure.what()) + "; the viewer " +
                              (status ? "ended with " + status->describe() : "is still running") +
                              ", its standard error: \"" + viewer_->errors() + "\"");
    }
    shot_ = xdrive::settle(server(), window_);
    return shot_;
}

// The reference is to shot_, which the next click or exposure overwrites; copy the picture to
// compare before and after.
const xdrive::Picture& ViewerTest::click(int x, int y, unsigned button)
{
    xdrive::click(server(), window_, x, y, button);
    shot_ = xdrive::settle(server(), window_);
    return shot_;
}

const xdrive::Picture& ViewerTest::expose()
{
    xdrive::expose(server(), window_);
    shot_ = xdrive::settle(server(), window_);
    return shot_;
}

// Does not settle or take a new picture, so shot() stays as it was.
void ViewerTest::send(const xdrive::WindowMessage& message)
{
    xdrive::send_message(server(), window_, message);
}

std::optional<xdrive::ExitStatus> ViewerTest::wait_exit()
{
    // Set before the wait so that TearDown accepts a viewer that has ended.
    exit_awaited_ = true;
    return viewer_->wait_exit(exit_timeout);
}

} // namespace screen

// GoogleTest takes ownership of the environment and deletes it, hence the bare new.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new screen::ServerEnvironment);
    return RUN_ALL_TESTS();
}
