// Window properties read with the Xlib calls a window manager or a task bar uses.

// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include "window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace screen {
namespace {

// The whole of a property, as XGetWindowProperty gives it.
struct Raw {
    // A property the window lacks is no error to Xlib: the call succeeds with type None and format
    // 0, which is() then turns down.
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned char* data = nullptr;
    Raw(Display* dpy, Window window, const char* name)
    {
        unsigned long after = 0;
        // The atom is created when the server lacks it, so the name cannot turn into None. The
        // length counts 32-bit units: 1L << 20 asks for up to 1048576 of them, 4 MiB.
        // AnyPropertyType takes whatever is there and leaves the check of type and format to is().
        if (XGetWindowProperty(dpy, window, XInternAtom(dpy, name, False), 0, 1L << 20, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) != Success)
            data = nullptr;
    }
    ~Raw()
    {
        if (data) XFree(data);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    [[nodiscard]] bool is(Display* dpy, const char* typeName, int bits) const
    {
        // An empty property of the right type passes too, since Xlib allocates a spare byte even
        // for zero items; the readers below then return an empty value and not nullopt.
        return data && type == XInternAtom(dpy, typeName, False) && format == bits;
    }
};

} // namespace

std::optional<ClassHint> classHint(Display* dpy, Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(dpy, window, &hint)) return std::nullopt;
    // Both strings are copied before Xlib's own are freed below, and one that is absent becomes an
    // empty string.
    ClassHint out{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return out;
}

std::optional<SizeLimits> sizeLimits(Display* dpy, Window window)
{
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(dpy, window, &hints, &supplied)) return std::nullopt;
    SizeLimits out;
    // Without its flag a pair of fields means nothing, so the limits stay empty and are not
    // reported as 0.
    if (hints.flags & PMinSize) {
        out.min_width = hints.min_width;
        out.min_height = hints.min_height;
    }
    if (hints.flags & PMaxSize) {
        out.max_width = hints.max_width;
        out.max_height = hints.max_height;
    }
    return out;
}

::testing::AssertionResult fixedAt(Display* dpy, Window window, int width, int height)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, window, &a)) return ::testing::AssertionFailure() << "no window";
    if (a.width != width || a.height != height)
        return ::testing::AssertionFailure() << "the window is " << a.width << "x" << a.height;
    auto limits = sizeLimits(dpy, window);
    if (!limits) return ::testing::AssertionFailure() << "no WM_NORMAL_HINTS";
    const SizeLimits& l = *limits;
    // An empty limit compares unequal to any number, so a missing minimum or maximum fails here as
    // a wrong one does, and prints as -1.
    if (l.min_width != width || l.min_height != height || l.max_width != width ||
        l.max_height != height)
        return ::testing::AssertionFailure()
               << "the hints hold it between " << l.min_width.value_or(-1) << "x"
               << l.min_height.value_or(-1) << " and " << l.max_width.value_or(-1) << "x"
               << l.max_height.value_or(-1);
    return ::testing::AssertionSuccess();
}

std::optional<std::string> textProperty(Display* dpy, Window window, const char* name,
                                        const char* type)
{
    Raw raw(dpy, window, name);
    if (!raw.is(dpy, type, 8)) return std::nullopt;
    // The length comes from the count, so NUL bytes inside the value are kept: the 4 bytes "a",
    // NUL, "b", NUL give a string of size 4.
    return std::string(reinterpret_cast<const char*>(raw.data), raw.count);
}

std::optional<std::vector<long>> longProperty(Display* dpy, Window window, const char* name,
                                              const char* type)
{
    Raw raw(dpy, window, name);
    if (!raw.is(dpy, type, 32)) return std::nullopt;
    // Xlib hands 32-bit items over as longs, whatever the size of a long.
    const long* items = reinterpret_cast<const long*>(raw.data);
    return std::vector<long>(items, items + raw.count);
}

std::vector<std::string> atomNames(Display* dpy, Window window, const char* name)
{
    std::vector<std::string> names;
    // value_or hands over a vector of its own, which lives as long as the loop. A missing property
    // and an empty one both give no names.
    for (long atom : longProperty(dpy, window, name, "ATOM").value_or(std::vector<long>{})) {
        char* text = XGetAtomName(dpy, static_cast<Atom>(atom));
        if (!text) continue;
        names.emplace_back(text);
        XFree(text);
    }
    return names;
}

std::vector<IconImage> iconImages(Display* dpy, Window window)
{
    std::vector<IconImage> images;
    auto items = longProperty(dpy, window, "_NET_WM_ICON", "CARDINAL");
    if (!items) {
        ADD_FAILURE() << "the window has no _NET_WM_ICON of type CARDINAL in 32-bit items";
        return images;
    }
    std::size_t at = 0;
    while (at < items->size()) {
        IconImage image;
        const std::size_t left = items->size() - at;
        // The order matters: fewer than two items left ends the test before the width and height
        // are read, and it keeps left - 2 from wrapping. Sizes must be positive, so that each
        // round moves on. For the items 2, 1, p, p, 1, 1, q the first image needs 2 of the 5 left
        // after its sizes, the second, at item 4, needs 1 of 1.
        if (left < 2 || (*items)[at] <= 0 || (*items)[at + 1] <= 0 ||
            static_cast<std::size_t>((*items)[at] * (*items)[at + 1]) > left - 2) {
            // The images read before the broken one are still returned.
            ADD_FAILURE() << "_NET_WM_ICON has a broken image at item " << at;
            return images;
        }
        image.width = (*items)[at];
        image.height = (*items)[at + 1];
        at += 2;
        const std::size_t end = at + static_cast<std::size_t>(image.width * image.height);
        // The cast keeps the low 32 bits, so a pixel such as 0xFF000000 comes out right even where
        // a long is wider and holds it sign-extended.
        for (; at < end; ++at) image.argb.push_back(static_cast<std::uint32_t>((*items)[at]));
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace screen
