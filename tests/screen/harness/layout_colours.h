// The colours the layout gives the window's parts, as 0xRRGGBB: the tests' own copy of the
// palette, shared by both page models.
#pragma once

#include <cstdint>

namespace screen {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t gridGrey = 0x444444;
constexpr std::uint32_t textGrey = 0xAAAAAA;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t green = 0x60FF60;
constexpr std::uint32_t yellow = 0xFFFF00;
constexpr std::uint32_t red = 0xFF2222;
constexpr std::uint32_t blue = 0x7070FF;
constexpr std::uint32_t pink = 0xFF66AA;

} // namespace screen
