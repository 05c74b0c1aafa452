#pragma once

#include "kit/kit.h"

#include <cstdint>

// Milliseconds from one reading of the 31-bit clock to a later one, right
// across a wrap to 0 as well.
inline std::int32_t ClockElapsed(std::int32_t from, std::int32_t to)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from)) &
                                     static_cast<std::uint32_t>(kClockMask));
}
