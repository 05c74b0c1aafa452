// The plain records every moving thing is made of, and the steps they share.
#pragma once

#include "game_data.h"

#include <cstdint>

// The object state word of the cannon, aliens, saucer and all shots.
constexpr std::int32_t kAlive = 0;
constexpr std::int32_t kExploding = 1;
constexpr std::int32_t kGone = 2;
constexpr std::int32_t kFlying = kAlive;  // for shots
constexpr std::int32_t kFree = kGone;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 448;

// An alien or the saucer.
struct Actor {
    std::int32_t state;
    std::int32_t x;
    std::int32_t y;
    std::int32_t image;  // index into the image table; image + frame is drawn
    std::int32_t frame;
};

struct Shot {
    std::int32_t state;
    std::int32_t x;
    std::int32_t y;
};

constexpr int kShotSlots = 10;
constexpr std::int32_t kExplosionSteps = 3;
constexpr std::int32_t kLastAnimationStep = 30;  // two-frame pictures flip every 31 calls

// For any record with state, x, y, image and frame: the cannon, an alien, the saucer.
template <class Object>
void StartExplosion(Object& object)
{
    object.state = kExploding;
    object.image = kImageExplosion;
    object.frame = 0;
}

// Draws the current explosion picture and moves on; gone after the third.
template <class Object>
void ExplosionStep(Object& object)
{
    DrawTableImage(object.image + object.frame, object.x, object.y);
    object.frame += 1;
    if (object.frame == kExplosionSteps) object.state = kGone;
}

// A two-frame picture flips in the call in which its routine's counter stands at 30.
template <class Object>
void FlipIfDue(Object& object, std::int32_t counter)
{
    if (counter == kLastAnimationStep) object.frame = (object.frame + 1) % 2;
}

// Advances a drawing routine's own animation counter, 0 to 30 and round.
inline void StepAnimationCounter(std::int32_t& counter)
{
    counter = counter == kLastAnimationStep ? 0 : counter + 1;
}
