// What the window tells the desktop, read back as a window manager or a task bar reads it:
// the class of the desktop entry, a fixed 640x480 size, the host and the process, the title in
// UTF-8, and the icon at 16, 32 and 48 pixels, the same as the icon theme's files. And the
// command line on a display: a folder named draws that folder's data, and what the command
// line answers by itself, it answers without a window.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "household.h"
#include "window_properties.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <set>
#include <unistd.h>

using namespace screen;

namespace {

constexpr std::array<std::uint32_t, 9> palette{0x000000, 0x444444, 0xAAAAAA, 0xFFFFFF, 0x60FF60,
                                               0xFFFF00, 0xFF2222, 0x7070FF, 0xFF66AA};
// The Balances page's colours, that an icon of the viewer shows: the tab strip's grey and its
// current tab's white, the savings-limit red, and the traces' blue, pink and green.
constexpr std::array<std::uint32_t, 6> pageColours{0x444444, 0xFFFFFF, 0xFF2222,
                                                   0x7070FF, 0xFF66AA, 0x60FF60};

class Desktop : public ScreenTest {
  protected:
    void SetUp() override { start(); }
    [[nodiscard]] Display* dpy() const { return server().display(); }
};

TEST_F(Desktop, ClassIsTheOneTheDesktopEntryNames)
{
    auto hint = classHint(dpy(), window());
    ASSERT_TRUE(hint) << "no WM_CLASS";
    EXPECT_EQ(hint->instance, "hearthledger");
    EXPECT_EQ(hint->name, "Hearthledger");
}

TEST_F(Desktop, SizeHintsHoldTheWindowAt640By480)
{
    EXPECT_TRUE(fixedAt(dpy(), window(), 640, 480));
}

TEST_F(Desktop, ClientMachineIsThisHost)
{
    std::array<char, 256> host{};
    ASSERT_EQ(gethostname(host.data(), host.size() - 1), 0);
    EXPECT_EQ(textProperty(dpy(), window(), "WM_CLIENT_MACHINE", "STRING"),
              std::string(host.data()));
}

TEST_F(Desktop, ProcessIdIsTheViewers)
{
    EXPECT_EQ(longProperty(dpy(), window(), "_NET_WM_PID", "CARDINAL"),
              std::vector<long>{viewerPid()});
}

// The window on an empty folder says how to begin after a dash that Latin-1 lacks: WM_NAME
// is compound text, the dash in a UTF-8 segment (ESC % G to ESC % @).
TEST_F(Desktop, TitleIsGivenInUtf8BesideWmName)
{
    const std::string begin =
        " drop a workbook here, or start one from the menu: New household workbook";
    EXPECT_EQ(textProperty(dpy(), window(), "_NET_WM_NAME", "UTF8_STRING"),
              "Hearthledger by Quorvane \xE2\x80\x94" + begin);
    EXPECT_EQ(textProperty(dpy(), window(), "WM_NAME", "COMPOUND_TEXT"),
              "Hearthledger by Quorvane \x1B%G\xE2\x80\x94\x1B%@" + begin);
}

TEST_F(Desktop, IconHasOneSquareImageAt16And32And48)
{
    std::multiset<long> sizes;
    for (const IconImage& image : iconImages(dpy(), window())) {
        EXPECT_EQ(image.width, image.height);
        sizes.insert(image.width);
    }
    EXPECT_EQ(sizes, (std::multiset<long>{16, 32, 48}));
}

// Opaque palette colours only, those of the Balances page among them.
TEST_F(Desktop, IconIsDrawnOpaqueFromThePalette)
{
    for (const IconImage& image : iconImages(dpy(), window())) {
        std::set<std::uint32_t> seen;
        for (std::uint32_t argb : image.argb) {
            EXPECT_EQ(argb >> 24, 0xFFu) << image.width << " px: not opaque";
            const std::uint32_t rgb = argb & 0xFFFFFF;
            EXPECT_NE(std::ranges::find(palette, rgb), palette.end())
                << image.width << " px: " << std::hex << rgb << " is not a palette colour";
            seen.insert(rgb);
        }
        for (std::uint32_t colour : pageColours)
            EXPECT_TRUE(seen.count(colour)) << image.width << " px lacks " << std::hex << colour;
    }
}

// Every size shows the one picture: the 32 and 48 pixel images are the 16 pixel one with each
// pixel made a 2x2 or 3x3 block.
TEST_F(Desktop, IconShowsThePictureOf16PixelsAtEverySize)
{
    auto images = iconImages(dpy(), window());
    auto small = std::ranges::find(images, 16, &IconImage::width);
    ASSERT_NE(small, images.end());
    for (const IconImage& image : images) {
        const long scale = image.width / 16;
        int differing = 0;
        for (long y = 0; y < image.height; ++y)
            for (long x = 0; x < image.width; ++x)
                differing += image.argb[static_cast<std::size_t>(y * image.width + x)] !=
                             small->argb[static_cast<std::size_t>(y / scale * 16 + x / scale)];
        EXPECT_EQ(differing, 0) << image.width << " px";
    }
}

// The icon theme's files, as the build installs them: 8-bit RGBA read back with libpng.
IconImage themeIcon(long size)
{
    const std::string side = std::to_string(size);
    const std::string path = HL_ICON_THEME "/" + side + "x" + side + "/apps/hearthledger.png";
    IconImage icon;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return icon;
    }
    image.format = PNG_FORMAT_ARGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        ADD_FAILURE() << path << ": " << image.message;
        png_image_free(&image);
        return icon;
    }
    icon.width = image.width;
    icon.height = image.height;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
        icon.argb.push_back(std::uint32_t{bytes[i]} << 24 | std::uint32_t{bytes[i + 1]} << 16 |
                            std::uint32_t{bytes[i + 2]} << 8 | bytes[i + 3]);
    return icon;
}

TEST_F(Desktop, IconIsTheIconThemesAtEachSize)
{
    for (const IconImage& image : iconImages(dpy(), window())) {
        IconImage file = themeIcon(image.width);
        EXPECT_EQ(file.width, image.width);
        EXPECT_EQ(file.height, image.height);
        EXPECT_TRUE(file.argb == image.argb) << image.width << " px differs from the theme's file";
    }
}

// A folder on the command line: the viewer draws its files, not those of the folder it runs
// in, which holds none. The year's balances are not zero, so its page is not an empty folder's.
const BalancesView dataPage = householdPage(firstYear);

struct DataFolder {
    Folder data;
    DataFolder() { data.writeYear(firstYear, householdYear(firstYear)); }
};

class StartedOnAFolder : public DataFolder, public ScreenTest {
  protected:
    StartedOnAFolder() : ScreenTest(SessionOptions().withArguments({data.path().string()})) {}
};

TEST_F(StartedOnAFolder, DrawsThatFoldersData)
{
    start();
    EXPECT_TRUE(looksLike(server(), shot(), balancesPage(dataPage)));
}

class StartedOnAFolderBelow : public ScreenTest {
  protected:
    StartedOnAFolderBelow() : ScreenTest(SessionOptions().withArguments({"data"})) {}
};

TEST_F(StartedOnAFolderBelow, DrawsThatFoldersDataToo)
{
    folder().makeDirectory("data");
    folder().writeBytes("data/" + balanceFile(firstYear), recordBytes(householdYear(firstYear)));
    start();
    EXPECT_TRUE(looksLike(server(), shot(), balancesPage(dataPage)));
}

// The command line on a display: the answers come without a window. The root's structure
// events tell whether any client made a window while the viewer ran.
struct Answer {
    const char* name;
    std::vector<std::string> args;
    int status;
};

class AnswerOnADisplay : public ::testing::TestWithParam<Answer> {};

bool windowMade(Display* dpy)
{
    XSync(dpy, False);
    bool made = false;
    XEvent event;
    while (XPending(dpy) > 0) {
        XNextEvent(dpy, &event);
        made = made || event.type == CreateNotify || event.type == MapNotify;
    }
    return made;
}

TEST_P(AnswerOnADisplay, ComesWithoutAWindow)
{
    const Answer& answer = GetParam();
    Folder folder;
    windowMade(server().display());
    xdrive::SpawnPlan plan;
    plan.argv = {HL_VIEWER};
    plan.argv.insert(plan.argv.end(), answer.args.begin(), answer.args.end());
    plan.environment.set("DISPLAY", server().name());
    plan.workdir = folder.path().string();
    xdrive::Child viewer(plan);
    auto status = viewer.wait(xdrive::milliseconds(10000));
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(status->describe(), "exit status " + std::to_string(answer.status));
    EXPECT_FALSE(windowMade(server().display())) << "a window was made";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, AnswerOnADisplay,
                         ::testing::Values(Answer{"Help", {"--help"}, 0},
                                           Answer{"Version", {"--version"}, 0},
                                           Answer{"UnknownOption", {"--verbose"}, 2},
                                           Answer{"MissingFolder", {"missing"}, 2},
                                           Answer{"TwoFolders", {".", "."}, 2}),
                         CaseName());

// The way the test above sees windows does see the viewer's own.
TEST(WindowWatch, SeesTheViewersWindow)
{
    Folder folder;
    windowMade(server().display());
    xdrive::Viewer viewer({HL_VIEWER, folder.path().string(), &server(), std::nullopt});
    Window made = None;
    xdrive::Deadline deadline(xdrive::windowTimeout);
    while (made == None && server().waitEvent(deadline)) {
        XEvent event;
        XNextEvent(server().display(), &event);
        if (event.type == CreateNotify) made = event.xcreatewindow.window;
    }
    EXPECT_NE(made, None) << "no window was seen";
    viewer.kill();
    if (made != None) xdrive::waitUntilGone(server(), made);
}

// A window manager reads a window's properties when the window asks to be mapped: acting as
// one, the test finds the close protocol, the class, the size hints and the icon already set,
// and sees no change of the protocols after the request, up to the first frame. It watches the
// window's properties from its creation on, and the server reports in the order the viewer
// asked, so that a protocol set after the map comes after the map request.
TEST(AtMapping, TheWindowHasItsCloseProtocolAndHints)
{
    Folder folder;
    Display* dpy = server().display();
    const Atom protocolsAtom = xdrive::atom(server(), "WM_PROTOCOLS");
    XSelectInput(dpy, server().root(), SubstructureNotifyMask | SubstructureRedirectMask);
    ASSERT_EQ(server().syncErrors(), 0) << "another client manages the windows";
    xdrive::Viewer viewer({HL_VIEWER, folder.path().string(), &server(), std::nullopt});
    Window asked = None;
    xdrive::Deadline deadline(xdrive::windowTimeout);
    while (asked == None && server().waitEvent(deadline)) {
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type == CreateNotify)
            XSelectInput(dpy, event.xcreatewindow.window, PropertyChangeMask);
        if (event.type == MapRequest) asked = event.xmaprequest.window;
    }
    ASSERT_NE(asked, None) << "the viewer asked for no window to be mapped";
    EXPECT_EQ(atomNames(dpy, asked, "WM_PROTOCOLS"), std::vector<std::string>{"WM_DELETE_WINDOW"});
    EXPECT_TRUE(classHint(dpy, asked));
    EXPECT_TRUE(sizeLimits(dpy, asked));
    EXPECT_TRUE(longProperty(dpy, asked, "_NET_WM_ICON", "CARDINAL"));
    XMapWindow(dpy, asked);
    XSelectInput(dpy, server().root(), SubstructureNotifyMask);
    ASSERT_EQ(server().syncErrors(), 0);
    xdrive::settle(server(), asked); // the first frame, drawn after the protocols are set
    XSync(dpy, False);
    while (XPending(dpy) > 0) {
        XEvent event;
        XNextEvent(dpy, &event);
        EXPECT_FALSE(event.type == PropertyNotify && event.xproperty.window == asked &&
                     event.xproperty.atom == protocolsAtom)
            << "WM_PROTOCOLS was set after the window asked to be mapped";
    }
    viewer.kill();
    xdrive::waitUntilGone(server(), asked);
}

} // namespace
