// What the driver does to the viewer's window: button and key presses, exposures and client
// messages.
#pragma once

#include <X11/Xlib.h>
#include <array>

namespace xdrive {

class Server;

// Moves the pointer to window coordinates (x, y) with XTEST and presses and releases the button.
void click(Server& server, Window window, int x, int y, unsigned button = 1);

// Gives the window the input focus, then presses the modifiers (a mask of ShiftMask, ControlMask,
// Mod1Mask and so on), presses and releases the key of the keysym, and releases the modifiers,
// all with XTEST. A keysym that lies on a shifted level of its key needs ShiftMask.
void pressKey(Server& server, Window window, KeySym keysym, unsigned modifiers = 0);

// A key held: keyDown gives the window the input focus and presses the key of the keysym with
// XTEST, keyUp releases it. Between the two the server repeats the key as its keyboard's
// autorepeat says.
void keyDown(Server& server, Window window, KeySym keysym);
void keyUp(Server& server, KeySym keysym);

// Makes the server send the window an Expose for its whole area (it clears it to its background).
void expose(Server& server, Window window);

struct WindowMessage {
    Atom type = None;
    std::array<long, 5> data{};
};

// Sends the message to the client that made the window, as a window manager does.
void sendMessage(Server& server, Window window, const WindowMessage& message);

// The close request of a window manager: WM_PROTOCOLS with WM_DELETE_WINDOW as first data word.
WindowMessage closeRequest(Server& server);

// The atom of the name, created when the server does not have it yet.
Atom atom(Server& server, const char* name);

} // namespace xdrive
