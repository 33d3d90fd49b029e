// Primitives that draw nothing, so that a benchmark measures the pages' own work.
#include "draw/draw.h"

namespace hl::draw {

void colour(std::uint32_t) {}
void fill(int, int, int, int) {}
void line(int, int, int, int) {}
void text(int, int, std::string_view) {}

} // namespace hl::draw
