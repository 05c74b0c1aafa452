#pragma once

#include <cstdint>

// Rows the star field has scrolled, 0..447; lives for the whole program.
extern std::int32_t scrollOffset;

// Each state's first drawing of a frame: two copies of the field, one above
// the other, then one pixel further down.
void DrawStarField();
