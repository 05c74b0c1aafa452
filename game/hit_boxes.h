// Whether a shot's centre lies in the box of a 48 by 32 picture: the offsets
// 22 and 6 take a 4 by 20 shot's corner to the picture's centre.
#pragma once

#include "records.h"

#include <cstdlib>

// Aliens are missed by a shot on the box's very edge.
inline bool ShotInsideBox(const Shot& shot, std::int32_t boxX, std::int32_t boxY)
{
    return std::abs(shot.x - boxX - 22) < 24 && std::abs(shot.y - boxY - 6) < 16;
}

// The cannon and the saucer are hit on it.
inline bool ShotOnBoxEdgeOrInside(const Shot& shot, std::int32_t boxX, std::int32_t boxY)
{
    return std::abs(shot.x - boxX - 22) <= 24 && std::abs(shot.y - boxY - 6) <= 16;
}
