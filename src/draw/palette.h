// The palette, as pixel values passed to the server (a 24-bit TrueColor visual).
#pragma once

#include <cstdint>

namespace hl::palette {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t grid = 0x444444;
constexpr std::uint32_t textGrey = 0xAAAAAA;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t green = 0x60FF60;
constexpr std::uint32_t yellow = 0xFFFF00;
constexpr std::uint32_t red = 0xFF2222;
constexpr std::uint32_t blue = 0x7070FF;
constexpr std::uint32_t pink = 0xFF66AA;

} // namespace hl::palette
