// The tour of every page: each tab, every item of its menu, then every view option, each
// reached through the click router with the press where a user would make it, each followed
// by what the event loop does after an event: above 1x, showing what it drew enlarged.
#pragma once

namespace bench {

// The viewer's start at the scale on the display: its connection, its window, mapped and
// exposed, and the drawing layer's pixmap and pictures above 1x. Throws
// std::runtime_error when the display cannot be opened.
void openViewer(const char* display, int scale);
// Closes the connection, with the window, the pixmap and the pictures.
void closeViewer();

// Runs the tour once; returns how many clicks it made. It draws through hl::draw and
// leaves what it drew in the connection's buffer.
int tour();

} // namespace bench
