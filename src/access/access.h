// The window as a screen reader reads it: the accessible tree, kept by a module loaded only when
// an accessibility bus is there (module.h). Without one every call here does nothing.
#pragma once

#include "view/state.h"

#include <poll.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace hl::access {

// What a screen reader asks of the window: a step from the view shown, taken as a key's is.
using RequestHandler = void (*)(int request, int index);

// Loads the module and builds the tree for the view in the window titled so; false, with
// nothing loaded, where the module is missing or the bus refuses it.
bool start(const View& v, RequestHandler handler, std::string_view title);

// The view after a step, redrawn when the whole window was (its figures read again): the tree
// follows it and says what changed. The keyboard's attention goes to what the step changed: the
// tab, else the item, else the view option; a redraw moves it only to a new tab.
void show(const View& v, bool redrawn);

// The window's title, in UTF-8, whenever it is set anew: the frame's name follows it.
void titled(std::string_view title);

// The pass's poll, around its ppoll: the module's descriptors after those the caller holds
// (returns how many it added, room permitting) and the wait lowered to the module's own; then
// what became ready is dispatched.
constexpr std::size_t maxDescriptors = 16;
[[nodiscard]] std::size_t pollDescriptors(std::span<pollfd> room, std::int64_t& waitNs);
void dispatch(std::span<pollfd> added);

void stop();

} // namespace hl::access
