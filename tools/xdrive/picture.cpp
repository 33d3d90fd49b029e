// XGetImage into plain 0xRRGGBB pixels.
#include "xdrive/picture.h"

#include "xdrive/server.h"

#include <X11/Xutil.h>
#include <string>

namespace xdrive {

// Copies a rectangle of a drawable into a Picture that no longer depends on Xlib memory; the
// Window overload fixes the rectangle to the viewer's whole window.
Picture grab(Server& server, Drawable drawable, int x, int y, int width, int height)
{
    XImage* image = XGetImage(server.display(), drawable, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    int error = server.sync_errors();
    if (!image || error) {
        // An error counts as failure even when an image came back, so it is freed first.
        if (image) XDestroyImage(image);
        fail("cannot read the picture of drawable " + std::to_string(drawable) + " (X error " +
             std::to_string(error) + "); has the viewer gone?");
    }
    Picture picture{width, height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows on the outside give the order Picture::at relies on, y * width + x.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            picture.pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    XDestroyImage(image);
    return picture;
}

Picture grab(Server& server, Window window)
{
    return grab(server, window, 0, 0, window_width, window_height);
}

} // namespace xdrive
