// The soak: long random sequences of clicks anywhere in the window, keys, exposures and client
// messages, handed to the viewer's real handlers, over random data folders. After every event:
// everything drawn lies inside the window and inside the areas that event may redraw; the view's
// tab, item and view mode are what the layout says that event leaves, and so within their ranges;
// no file descriptor is left open and the heap has not grown.
//
// HL_SOAK_EVENTS sets the number of events, HL_SOAK_SEED the seed (printed by every run).

// GoogleTest before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "launches.h"
#include "layout.h"
#include "probes.h"
#include "support/data_folder.h"
#include "support/page_layout.h"
#include "support/recorder.h"
#include "support/scratch.h"
#include "view.h"

#include "app/events.h"
#include "app/keys.h"
#include "app/shell.h"
#include "app/window.h"
#include "data/catalogue.h"
#include "draw/palette.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace routing;

namespace {

using Rng = std::mt19937_64;

// The count runs from event 0, so a new folder comes at events 0, 1000, 2000 and so on: 2500
// events use three folders.
constexpr long eventsPerFolder = 1000;
constexpr long warmUp = 100; // events before the heap is watched: first uses of the C library

// HL_SOAK_EVENTS serves twice: as the environment variable, and as the macro holding the count
// used when the variable is not set.
long eventCount()
{
    const char* v = std::getenv("HL_SOAK_EVENTS");
    return v ? std::atol(v) : HL_SOAK_EVENTS;
}

// Base 0 lets the seed be written in decimal, in hex with 0x, or in octal with a leading 0, so 010
// means 8. A seed repeats a run only with the same standard library, since the distributions'
// algorithms are left to each library.
std::uint64_t seed()
{
    const char* v = std::getenv("HL_SOAK_SEED");
    return v ? std::strtoull(v, nullptr, 0) : std::random_device{}();
}

// Both ends are included, and lo must not be above hi.
int uniform(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
bool chance(Rng& rng, int percent) { return uniform(rng, 0, 99) < percent; }

// One flat record for all four kinds. A press uses x, y, button and state, a key uses sym and
// state, a message uses type, format and first; the rest keep their defaults.
struct Event {
    enum Kind { Exposure, Press, Key, Message } kind = Exposure;
    int x = 0, y = 0;
    unsigned button = 0, state = 0;
    KeySym sym = NoSymbol;
    Atom type = 0;
    int format = 0;
    long first = 0;
};

// Columns and rows where zones begin and end, and their neighbours.
const std::vector<int> edgeColumns = [] {
    std::vector<int> v{0, 33, 34, 35, 290, 291, 310, 311, 334, 335, 449, 450, 499, 500, 639};
    // For each tab button: the column before it, its first two columns, its last column and the
    // first one past it.
    for (int i = 0; i < 8; ++i)
        for (int d : {-1, 0, 1, hl::test::tabs::width - 1, hl::test::tabs::width})
            v.push_back(hl::test::tabs::left(i) + d);
    return v;
}();
const std::vector<int> edgeRows = [] {
    std::vector<int> v{0,   16,  17,  37,  38,  74,  75,  168, 169, 182, 183, 200, 201, 218, 219,
                       268, 269, 302, 303, 309, 310, 320, 321, 322, 338, 339, 340, 355, 356, 357,
                       385, 386, 391, 392, 403, 404, 405, 420, 421, 422, 437, 438, 447, 448, 479};
    // Item k's band is rows 76 + 18k to 93 + 18k; for k = 2 the values are 111, 112, 129 and 130.
    // Eleven rounds cover the longest menu, that of Balances. The end of one band is the start of
    // the next, so inner edges are in the list more than once and are picked more often.
    for (int k = 0; k < 11; ++k)
        for (int d : {75, 76, 93, 94}) v.push_back(d + 18 * k);
    return v;
}();

// The list must not be empty, or the upper bound would be -1.
int pick(Rng& rng, const std::vector<int>& v)
{
    return v[static_cast<std::size_t>(uniform(rng, 0, static_cast<int>(v.size()) - 1))];
}

// Each modifier is held on its own with a chance of 12 in 100, so a little under half of the
// events carry none. For keys the layout heeds just Control and Mod1; the others are there to show
// that they change nothing.
unsigned randomModifiers(Rng& rng)
{
    unsigned state = 0;
    for (unsigned mask : {ShiftMask, LockMask, ControlMask, Mod1Mask, Mod2Mask, Mod4Mask})
        if (chance(rng, 12)) state |= mask;
    return state;
}

// Of 100 keys about 75 are ones the viewer acts on, 20 are chosen near misses and 5 are random
// 29-bit values. The index bounds 12 and 11 are the array sizes less one and must follow any
// change to the lists.
KeySym randomKey(Rng& rng)
{
    constexpr std::array<KeySym, 13> mapped{XK_Right, XK_Left, XK_Down, XK_Up, XK_1, XK_2,     XK_3,
                                            XK_KP_1,  XK_KP_2, XK_KP_3, XK_q,  XK_Q, XK_Escape};
    constexpr std::array<KeySym, 12> others{XK_a,      XK_Return, XK_space, XK_KP_End,
                                            XK_KP_4,   XK_F1,     XK_Home,  XK_0,
                                            XK_exclam, XK_Tab,    XK_w,     NoSymbol};
    if (chance(rng, 75)) return mapped[static_cast<std::size_t>(uniform(rng, 0, 12))];
    if (chance(rng, 80)) return others[static_cast<std::size_t>(uniform(rng, 0, 11))];
    return static_cast<KeySym>(rng() & 0x1FFFFFFF);
}

// About 45 presses, 40 keys, 10 exposures and 5 messages in 100 events. The order of the draws is
// part of what a seed means: adding or moving one changes all later events of that seed.
Event randomEvent(Rng& rng)
{
    Event e;
    const int roll = uniform(rng, 0, 99);
    if (roll < 45) {
        e.kind = Event::Press;
        e.button = chance(rng, 80) ? Button1 : static_cast<unsigned>(uniform(rng, 2, 9));
        e.state = randomModifiers(rng);
        // Column and row are drawn separately, half the time from the edge lists, so that
        // off-by-one errors at a zone's border come up far more often than uniform points would
        // show them.
        e.x = chance(rng, 50) ? uniform(rng, 0, 639) : pick(rng, edgeColumns);
        e.y = chance(rng, 50) ? uniform(rng, 0, 479) : pick(rng, edgeRows);
    } else if (roll < 85) {
        e.kind = Event::Key;
        e.sym = randomKey(rng);
        e.state = randomModifiers(rng);
    } else if (roll < 95) {
        e.kind = Event::Exposure;
    } else {
        e.kind = Event::Message;
        // Half the messages are exact close requests. In the others each field is right or random
        // by its own toss, which gives near misses and now and then a full request by chance;
        // expected() therefore judges by the fields, not by this flag.
        const bool close = chance(rng, 50);
        e.type =
            close || chance(rng, 50) ? hl::wmProtocols : static_cast<Atom>(uniform(rng, 1, 400));
        e.format = close || chance(rng, 50) ? 32 : 8;
        e.first =
            close || chance(rng, 50) ? static_cast<long>(hl::wmDeleteWindow) : uniform(rng, 0, 400);
    }
    return e;
}

std::string describe(const Event& e)
{
    std::ostringstream s;
    switch (e.kind) {
    case Event::Exposure:
        s << "Expose";
        break;
    case Event::Press:
        s << "ButtonPress " << e.button << " at (" << e.x << ", " << e.y << ") state " << e.state;
        break;
    case Event::Key:
        s << "key " << std::hex << e.sym << std::dec << " state " << e.state;
        break;
    case Event::Message:
        s << "ClientMessage type " << e.type << " format " << e.format << " l[0] " << e.first;
        break;
    }
    return s.str();
}

// Presses, exposures and messages go through the handler table. A key goes straight to pressKey as
// a keysym, because turning a real key event's keycode into a keysym takes a display's keyboard
// map.
void apply(const Event& e)
{
    XEvent ev{};
    switch (e.kind) {
    case Event::Exposure:
        ev.xexpose.type = Expose;
        ev.xexpose.width = 640;
        ev.xexpose.height = 480;
        break;
    case Event::Press:
        ev.xbutton.type = ButtonPress;
        ev.xbutton.button = e.button;
        ev.xbutton.state = e.state;
        ev.xbutton.x = e.x;
        ev.xbutton.y = e.y;
        break;
    case Event::Key:
        hl::pressKey(e.sym, e.state);
        return;
    case Event::Message:
        ev.xclient.type = ClientMessage;
        ev.xclient.message_type = e.type;
        ev.xclient.format = e.format;
        ev.xclient.data.l[0] = e.first;
        break;
    }
    hl::handle(ev);
}

// Works out the outcome from the layout's rules alone, without asking the viewer. It must be given
// the view as it was before the event is applied.
Effect expected(View v, const Event& e)
{
    switch (e.kind) {
    case Event::Exposure:
        return afterExposure(v);
    case Event::Press:
        return afterPress(v, e.button, e.x, e.y);
    case Event::Key:
        return afterKey(v, e.sym, e.state);
    case Event::Message:
        break;
    }
    Effect none{Route::Nothing, v.tab, v.item, v.mode, false};
    none.close = e.type == hl::wmProtocols && e.format == 32 &&
                 e.first == static_cast<long>(hl::wmDeleteWindow);
    return none;
}

// Looks at the first operation only; a redraw that recorded nothing counts as not clearing.
bool clearsTheWindowFirst(const std::vector<hl::test::Op>& ops)
{
    if (ops.empty()) return false;
    const hl::test::Op& op = ops.front();
    return op.kind == hl::test::Op::Fill && op.colour == hl::palette::black && op.x1 == 0 &&
           op.y1 == 0 && op.x2 == 640 && op.y2 == 480;
}

// The first broken invariant of what the event did, or nullptr.
const char* brokenInvariant(const Effect& want, long launchesBefore, std::size_t* badOp)
{
    // The order matters: the tab is checked first because itemsOf, chapterOf and areasOf index
    // their tables with it. badOp is written only when an operation falls outside its areas. The
    // messages are literals and the areas fixed arrays, so the check itself leaves nothing on the
    // heap.
    const auto& ops = hl::test::ops;
    const hl::View& v = hl::viewShown();
    if (v.tab < 0 || v.tab > 7) return "the tab is out of range";
    if (v.item < 0 || v.item >= itemsOf(v.tab)) return "the item is out of range";
    // Balances has two view options, modes 0 and 1; the other pages have three.
    if (v.mode < 0 || v.mode > (v.tab == 0 ? 1 : 2)) return "the view mode is out of range";
    if (v.tab != want.tab || v.item != want.item || v.mode != want.mode)
        return "the tab, item or view mode is not what the event leaves";
    if (hl::closeRequested != want.close) return "the close request is wrong";
    // The launch counter runs for the whole process, so only the difference belongs to this event.
    const long launches = launchCount() - launchesBefore;
    if (launches != (want.route == Route::Launch ? 1 : 0)) return "wrong number of launches";
    if (want.route == Route::Launch) {
        const std::string_view cmd = lastLaunch(), chapter = chapterOf(v.tab);
        if (!cmd.starts_with("xdg-open https://") || !cmd.ends_with(chapter))
            return "the launch is not the page's chapter";
    }
    switch (want.route) {
    case Route::Nothing:
    case Route::Launch:
        return ops.empty() ? nullptr : "drew although the event draws nothing";
    case Route::Whole:
        if (!clearsTheWindowFirst(ops)) return "a whole redraw that does not clear the window";
        break;
    default:
        break;
    }
    Areas areas;
    if (want.route == Route::Whole)
        areas.rects[areas.count++] = wholeWindow;
    else
        areas = areasOf(want.route, v.tab);
    // Each operation must fit whole within a single area; one that straddles two areas fails even
    // if together they cover it.
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (!inside(ops[i], areas)) {
            *badOp = i;
            return want.route == Route::Whole ? "drew outside the window"
                                              : "drew outside the areas the event redraws";
        }
    return nullptr;
}

// Folders made one after another inside one temporary folder, the viewer's working directory.
class Folders {
  public:
    Folders() : scratch_("hl-soak") {}

    void next(Rng& rng)
    {
        // Step out first, as the working directory is the folder about to be removed. On the first
        // call there is none yet and current_ is empty.
        fs::current_path(scratch_.root());
        if (!current_.empty()) fs::remove_all(current_);
        current_ = scratch_.root() / ("folder" + std::to_string(++made_));
        hl::test::writeRandomFolder(current_, rng);
        fs::current_path(current_);
    }
    [[nodiscard]] long made() const { return made_; }

  private:
    hl::test::WorkingFolder scratch_; // the working directory before the soak comes back after it
    fs::path current_;
    long made_ = 0;
};

TEST(Soak, RandomEventsKeepEveryInvariant)
{
    ASSERT_TRUE(heapCountIsExact()) << "run with GLIBC_TUNABLES=glibc.malloc.tcache_count=0";
    const long events = eventCount();
    const std::uint64_t s = seed();
    std::cout << "soak: " << events << " events, seed " << s << "\n";
    Rng rng(s);
    Folders folders;
    hl::test::ops.reserve(1 << 14); // more than a whole page draws, so recording never grows it
    // The baseline for every later comparison. A failed read of the descriptor list gives -1,
    // which the next line catches.
    const int descriptors = openDescriptors();
    ASSERT_GT(descriptors, 0);
    std::array<long, 6> routes{}; // events by what they led to, in the order of Route

    for (long n = 0; n < events; ++n) {
        if (n % eventsPerFolder == 0) folders.next(rng);
        const Event e = randomEvent(rng);
        // This is the live view, which the event changes, so its values are copied into expected()
        // before apply().
        const hl::View& shown = hl::viewShown();
        const Effect want = expected({shown.tab, shown.item, shown.mode}, e);
        // Operations and the close flag are reset for each event, so what is found afterwards is
        // this event's doing, and a close request does not end the soak.
        hl::test::ops.clear();
        hl::closeRequested = false;
        const long launchesBefore = launchCount();
        const std::size_t heapBefore = heapInUse();

        apply(e);

        // One past the last operation stands for no bad operation.
        std::size_t badOp = hl::test::ops.size();
        const char* broken = brokenInvariant(want, launchesBefore, &badOp);
        if (!broken && openDescriptors() != descriptors) broken = "a file descriptor is left open";
        std::string op; // described only when something broke, so that checking allocates nothing
        if (broken && badOp < hl::test::ops.size()) {
            std::ostringstream text;
            PrintTo(hl::test::ops[badOp], &text);
            op = text.str();
        }
        // Emptied before the heap is read, as it was before heapBefore, so the recording's own
        // memory does not count; clear() keeps the reserved storage.
        hl::test::ops.clear();
        if (!broken && n >= warmUp && heapInUse() != heapBefore) broken = "the heap has grown";
        if (broken)
            FAIL() << broken << " after event " << n << " of seed " << s << ": " << describe(e)
                   << " (now tab " << hl::viewShown().tab << ", item " << hl::viewShown().item
                   << ", view mode " << hl::viewShown().mode << "; expected " << want.tab << ", "
                   << want.item << ", " << want.mode << ") in folder " << folders.made()
                   << "; op: " << op;
        // The index is the enumerator's value, so the array size and the labels printed below must
        // follow the order of Route.
        ++routes[static_cast<std::size_t>(want.route)];
    }
    std::cout << "soak: " << events << " events over " << folders.made() << " folders, "
              << launchCount() << " launches; events that did nothing " << routes[0]
              << ", whole redraws " << routes[1] << ", launches " << routes[2] << ", menu picks "
              << routes[3] << ", option picks " << routes[4] << ", plot redraws " << routes[5]
              << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    // The C library's per-thread cache keeps freed blocks counted as in use; without it the
    // heap in use is exactly what is allocated. Tunables are read at start, hence the re-exec.
    if (!heapCountIsExact()) {
        setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0", 1);
        // This comes before InitGoogleTest, which strips its flags from argv, so the new process
        // still gets them. There the tunable is set, so it does not start itself again. execv
        // returns only on failure; the tests then go on and the soak stops at its first assertion.
        execv("/proc/self/exe", argv);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
