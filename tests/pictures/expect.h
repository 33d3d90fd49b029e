// Checks of a picture against the layout: the colour of a pixel, and a text as the server's
// default font draws it.
#pragma once

// Before any X header: Xlib defines None, a name GoogleTest uses.
#include <gtest/gtest.h>

#include "xdriver/picture.h"

#include <cstdint>
#include <string>

namespace pictest {

// The palette, as pixel values.
constexpr std::uint32_t black = 0x000000, gridGrey = 0x444444, textGrey = 0xAAAAAA,
                        white = 0xFFFFFF, green = 0x60FF60, yellow = 0xFFFF00, red = 0xFF2222,
                        blue = 0x7070FF, pink = 0xFF66AA;

constexpr char pound = '\xA3'; // the currency sign, ISO 8859-1

[[nodiscard]] testing::AssertionResult pixelIs(const xdrive::Picture& picture, int x, int y,
                                               std::uint32_t colour);

// The bytes drawn in the colour with the left end of their baseline at (x, baseline), over a
// background of one colour: compared with the same bytes drawn on a private server.
[[nodiscard]] testing::AssertionResult textIs(const xdrive::Picture& picture,
                                              const std::string& bytes, int x, int baseline,
                                              std::uint32_t colour,
                                              std::uint32_t background = black);

} // namespace pictest
