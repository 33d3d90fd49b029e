// What a window tells the desktop, read back with Xlib: its class, size hints, host, process
// id, UTF-8 name and icons, and what a window manager records of it.
#pragma once

// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace screen {

struct ClassHint {
    std::string instance, name;
};
std::optional<ClassHint> classHint(Display* dpy, Window window);

// The minimum and maximum size of WM_NORMAL_HINTS, where its flags say they are given.
struct SizeLimits {
    std::optional<int> min_width, min_height, max_width, max_height;
};
std::optional<SizeLimits> sizeLimits(Display* dpy, Window window);
// The window is width by height, and its WM_NORMAL_HINTS hold it there: both the minimum and
// the maximum size are width by height.
::testing::AssertionResult fixedAt(Display* dpy, Window window, int width, int height);

// A text property of the type named (STRING, UTF8_STRING) in 8-bit format; nullopt when the
// window does not have it in that type and format.
std::optional<std::string> textProperty(Display* dpy, Window window, const char* name,
                                        const char* type);

// A property of 32-bit items of the type named (CARDINAL, WINDOW, ATOM); nullopt when the
// window does not have it in that type and format.
std::optional<std::vector<long>> longProperty(Display* dpy, Window window, const char* name,
                                              const char* type);

// The names of the atoms a property of type ATOM holds.
std::vector<std::string> atomNames(Display* dpy, Window window, const char* name);

// One image of _NET_WM_ICON: pixels row by row, each 0xAARRGGBB.
struct IconImage {
    long width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};
// The images of the window's _NET_WM_ICON in the order given; fails the test when the property
// is missing or does not divide into whole images.
std::vector<IconImage> iconImages(Display* dpy, Window window);

} // namespace screen
