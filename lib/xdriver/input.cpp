// Input for the viewer, each action synced so that it has reached the server on return.
#include "xdriver/input.h"

#include "xdriver/server.h"

#include <X11/extensions/XTest.h>
#include <string>
#include <vector>

namespace xdrive {
namespace {

// Ends each action below that sends something: Xlib requests without a reply return before the
// server has judged them, so an error shows only after a sync. Here it becomes a Failure naming
// the action.
void synced(Server& server, const char* action)
{
    if (int code = server.syncErrors())
        fail(std::string(action) + " failed with X error " + std::to_string(code));
}

// The keycode names a key, not a level of it: the keysyms of a and A usually give the same one, so
// the caller has to add ShiftMask to get the capital.
KeyCode keycodeOf(Display* dpy, KeySym keysym)
{
    KeyCode code = XKeysymToKeycode(dpy, keysym);
    if (code == 0)
        fail("no key of the private server's keyboard gives keysym " + std::to_string(keysym));
    return code;
}

// The first key of each modifier in the mask, from Shift (bit 0) to Mod5 (bit 7).
std::vector<KeyCode> modifierKeys(Display* dpy, unsigned modifiers)
{
    std::vector<KeyCode> keys;
    XModifierKeymap* map = XGetModifierMapping(dpy);
    for (int bit = 0; bit < 8; ++bit) {
        if (!(modifiers & (1u << bit))) continue;
        // The map is one flat array of eight rows, max_keypermod keycodes each: with 4 to a row,
        // Control (bit 2) starts at index 8. Only the first slot of a row is looked at, and 0
        // there counts as no key.
        KeyCode code = map->modifiermap[bit * map->max_keypermod];
        if (code == 0) {
            XFreeModifiermap(map);
            fail("the private server's keyboard has no key for modifier bit " +
                 std::to_string(bit));
        }
        keys.push_back(code);
    }
    XFreeModifiermap(map);
    return keys;
}

} // namespace

void pressKey(Server& server, Window window, KeySym keysym, unsigned modifiers)
{
    Display* dpy = server.display();
    KeyCode key = keycodeOf(dpy, keysym);
    // Both lookups can throw, so they come before the first fake event; a failure there leaves no
    // key held down on the server.
    std::vector<KeyCode> held = modifierKeys(dpy, modifiers);
    // XTEST key events name no window: the server hands them to the one with the focus, so this
    // must come first.
    XSetInputFocus(dpy, window, RevertToPointerRoot, CurrentTime);
    for (KeyCode code : held) XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, key, True, CurrentTime);
    XTestFakeKeyEvent(dpy, key, False, CurrentTime);
    // The main key is already up, so its press and release both carried the modifiers. They come
    // up in reverse: Shift, Control down, then Control, Shift up.
    for (auto code = held.rbegin(); code != held.rend(); ++code)
        XTestFakeKeyEvent(dpy, *code, False, CurrentTime);
    synced(server, "a key press");
}

void keyDown(Server& server, Window window, KeySym keysym)
{
    Display* dpy = server.display();
    KeyCode key = keycodeOf(dpy, keysym);
    XSetInputFocus(dpy, window, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(dpy, key, True, CurrentTime);
    synced(server, "a key held down");
}

void keyUp(Server& server, KeySym keysym)
{
    XTestFakeKeyEvent(server.display(), keycodeOf(server.display(), keysym), False, CurrentTime);
    synced(server, "a key let go");
}

void click(Server& server, Window window, int x, int y, unsigned button)
{
    Display* dpy = server.display();
    int root_x = 0, root_y = 0;
    Window child;
    // XTEST moves the pointer in root coordinates: for a window at (100, 50), a click at (10, 20)
    // goes to (110, 70). The call gives False when the window and the root are on different
    // screens.
    if (!XTranslateCoordinates(dpy, window, server.root(), x, y, &root_x, &root_y, &child))
        fail("the window is not on the private server's screen");
    XTestFakeMotionEvent(dpy, server.screen(), root_x, root_y, CurrentTime);
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    synced(server, "a click");
}

void expose(Server& server, Window window)
{
    XClearArea(server.display(), window, 0, 0, 0, 0, True);
    synced(server, "an exposure");
}

void sendMessage(Server& server, Window window, const WindowMessage& message)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = message.type;
    // With format 32 Xlib takes the data as longs, even where a long has 64 bits.
    event.xclient.format = 32;
    for (std::size_t i = 0; i < message.data.size(); ++i) event.xclient.data.l[i] = message.data[i];
    // The empty event mask sends the message to the window's creator whatever events it has
    // selected.
    XSendEvent(server.display(), window, False, NoEventMask, &event);
    synced(server, "a client message");
}

WindowMessage closeRequest(Server& server)
{
    WindowMessage message;
    message.type = atom(server, "WM_PROTOCOLS");
    message.data[0] = static_cast<long>(atom(server, "WM_DELETE_WINDOW"));
    message.data[1] = CurrentTime;
    return message;
}

Atom atom(Server& server, const char* name) { return XInternAtom(server.display(), name, False); }

} // namespace xdrive
