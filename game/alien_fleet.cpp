/*
 * Runs the grid of aliens and their falling shots each frame. Reset lays out the grid and frees
 * every shot; Move steps every alien sideways by alienDx, lets live ones near the cannon fire,
 * draws them, then TurnAtSide may reverse and drop the whole grid; Idle animates in place without
 * moving. CountAlive reports an emptied fleet and raises firing odds and speed as aliens fall.
 */
#include "alien_fleet.h"

#include "kit/kit.h"

#include <cstdlib>

std::int32_t fleetIdleCounter = 0;
std::int32_t fleetMoveCounter = 0;

namespace {

constexpr std::int32_t kFireRange = 60;
constexpr int kFireDrawMax = 500;
constexpr std::int32_t kCalmThreshold = 498;
constexpr std::int32_t kAngryThreshold = 495;
constexpr std::int32_t kAlienMaxX = kScreenWidth - 48;
constexpr std::int32_t kStepDown = 16;
constexpr std::int32_t kShotFallSpeed = 2;

}  // namespace

void CAlienFleet::Reset()
{
    for (int i = 0; i < kAlienCount; ++i) {
        // Column c of row r lands at x = 96 + 56c, y = 56 + 36r, so column 2 of row 1 sits at
        // (208, 92).
        const std::int32_t column = i % kAlienColumns;
        const std::int32_t row = i / kAlienColumns;
        aliens[i] = {kAlive, 96 + 56 * column, 56 + 36 * row, kImageAlien, 0};
    }
    for (Shot& shot : alienShots) shot.state = kFree;
    alienDx = 1;
    alienFireThreshold = kCalmThreshold;
}

void CAlienFleet::Move(std::int32_t cannonX)
{
    for (int i = 0; i < kAlienCount; ++i) {
        Actor& alien = aliens[i];
        FlipIfDue(alien, fleetMoveCounter);
        alien.x += alienDx;  // gone aliens travel on, unseen
        if (alien.state == kAlive) {
            TryFire(i, cannonX);
            DrawTableImage(alien.image + alien.frame, alien.x, alien.y);
        } else if (alien.state == kExploding) {
            ExplosionStep(alien);
        }
    }
    TurnAtSide();
    StepAnimationCounter(fleetMoveCounter);
}

void CAlienFleet::TurnAtSide()
{
    for (const Actor& alien : aliens) {
        // A live or exploding alien at x 0 or below, or at kAlienMaxX or beyond, triggers the
        // turn; gone ones are skipped.
        if (alien.state == kGone || (alien.x > 0 && alien.x < kAlienMaxX)) continue;
        alienDx = -alienDx;
        // Drops every alien, gone ones included, so the whole grid keeps its shape.
        for (Actor& each : aliens) each.y += kStepDown;
        return;  // at most one turn a frame
    }
}

void CAlienFleet::TryFire(int alien, std::int32_t cannonX)
{
    const Actor& shooter = aliens[alien];
    if (std::abs(shooter.x - cannonX) >= kFireRange) return;
    // Only a draw above alienFireThreshold fires, so lowering the threshold from 498 to 495 in
    // CountAlive widens that window.
    if (RandomUpTo(kFireDrawMax) <= alienFireThreshold) return;
    for (Shot& shot : alienShots) {
        if (shot.state != kFree) continue;
        // Takes the first free slot; when none is free the shot is simply not fired.
        shot = {kFlying, shooter.x, shooter.y + 32};
        return;
    }
}

void CAlienFleet::Idle()
{
    for (Actor& alien : aliens) {
        FlipIfDue(alien, fleetIdleCounter);
        if (alien.state == kAlive)
            DrawTableImage(alien.image + alien.frame, alien.x, alien.y);
        else if (alien.state == kExploding)
            ExplosionStep(alien);
    }
    StepAnimationCounter(fleetIdleCounter);
}

void CAlienFleet::MoveShots()
{
    for (Shot& shot : alienShots) {
        if (shot.state != kFlying) continue;
        shot.y += kShotFallSpeed;
        // A shot past the bottom edge is freed without being drawn.
        if (shot.y > kScreenHeight) {
            shot = {kFree, 0, 0};
            continue;
        }
        DrawTableImage(kImageAlienShot, shot.x, shot.y);
    }
}

bool CAlienFleet::CountAlive()
{
    int alive = 0;
    for (const Actor& alien : aliens)
        if (alien.state == kAlive) ++alive;
    if (alive == 0) return true;
    if (alive < 20) alienFireThreshold = kAngryThreshold;
    // Keeps the current sign so a speed-up never reverses the fleet; exactly 5 alive sets speed 2
    // and exactly 1 sets speed 4, while other counts leave it unchanged.
    const std::int32_t direction = alienDx > 0 ? 1 : -1;
    if (alive == 5)
        alienDx = 2 * direction;
    else if (alive == 1)
        alienDx = 4 * direction;
    return false;
}
