// The player's cannon and its ten shot slots.
#pragma once

#include "records.h"

#include <cstdint>

// Set when a shot leaves; cleared only by a play frame that sees fire
// released with the cannon alive. Lives for the whole program.
extern std::uint8_t fireLatch;

constexpr std::int32_t kCannonStartX = 296;
constexpr std::int32_t kCannonY = 414;
constexpr std::int32_t kCannonMaxX = kScreenWidth - 48;

struct CPlayer {
    std::int32_t state;
    std::int32_t x;      // even, 0..592
    std::int32_t y;      // always the cannon's row
    std::int32_t image;  // 0 normal, 1 powered up, 10 exploding
    std::int32_t frame;  // explosion step
    std::int32_t shotsFired;  // this stage
    Shot shots[kShotSlots];

    void Reset();             // a new game
    void ResetForContinue();  // after a lost life: the shot count stays
    void ResetForStage();     // before the next stage: the power-up stays
    void Move();              // from the pad, and drawn; or one explosion step
    void Fire();              // play frames only
    void MoveShots();

    bool IsPoweredUp() const { return image == kImagePoweredCannon; }

private:
    void PlaceAtStart();
};
