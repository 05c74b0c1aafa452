// The bonus saucer that crosses the top of the play field.
#pragma once

#include "records.h"

#include <cstdint>

// Animation counters of Move and Idle; each lives for the whole program.
extern std::int32_t saucerIdleCounter;
extern std::int32_t saucerMoveCounter;

constexpr std::int32_t kSaucerStartX = kScreenWidth - 48;
constexpr std::int32_t kSaucerY = 32;

struct CSaucer : Actor {
    void Reset();  // gone, at its start place
    void Move();   // play frames
    void Idle();   // miss frames: hangs where it is
};
