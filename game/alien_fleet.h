// The formation of 40 aliens, 8 columns by 5 rows, and the shots they drop.
#pragma once

#include "records.h"

#include <cstdint>

// Animation counters of Idle and Move; each lives for the whole program.
extern std::int32_t fleetIdleCounter;
extern std::int32_t fleetMoveCounter;

constexpr int kAlienColumns = 8;
constexpr int kAlienRows = 5;
constexpr int kAlienCount = kAlienColumns * kAlienRows;

struct CAlienFleet {
    Actor aliens[kAlienCount];  // alien i: column i % 8, row i / 8
    Shot alienShots[kShotSlots];
    std::int32_t alienDx;             // pixels a play frame; negative is leftward
    std::int32_t alienFireThreshold;  // a near alien fires when a draw of 0..500 exceeds it

    void Reset();
    // One play frame: march, let aliens near the cannon fire, draw, and turn at a side.
    void Move(std::int32_t cannonX);
    void TryFire(int alien, std::int32_t cannonX);
    // Title, stage-clear and miss frames: animate and draw in place.
    void Idle();
    void MoveShots();
    // End of each play frame: speeds the formation up as it thins; true when none is alive.
    bool CountAlive();

private:
    void TurnAtSide();
};
