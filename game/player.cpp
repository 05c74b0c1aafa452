/*
 * Moves the cannon by pad input, fires its shots and moves them. fireLatch makes each press fire
 * once: it is set only when a shot leaves and cleared only on a frame when Fire sees the button
 * up. The three resets differ in what they keep. Reset clears everything, ResetForContinue keeps
 * shotsFired, and ResetForStage keeps image and frame.
 */
#include "player.h"

#include "kit/kit.h"

std::uint8_t fireLatch = 0;

namespace {

constexpr std::int32_t kCannonStep = 2;
constexpr std::int32_t kShotSpeed = 4;
constexpr std::int32_t kShotOffsetX = 22;  // centres the 4-pixel shot on the 48-pixel cannon
constexpr std::int32_t kShotOffsetY = 32;
constexpr std::int32_t kShotVanishY = -20;

}  // namespace

void CPlayer::PlaceAtStart()
{
    state = kAlive;
    x = kCannonStartX;
    y = kCannonY;
    for (Shot& shot : shots) shot = {kFree, 0, 0};
}

void CPlayer::Reset()
{
    PlaceAtStart();
    image = kImageCannon;
    frame = 0;
    shotsFired = 0;
}

void CPlayer::ResetForContinue()
{
    PlaceAtStart();
    image = kImageCannon;
    frame = 0;
}

void CPlayer::ResetForStage()
{
    PlaceAtStart();
    shotsFired = 0;
}

void CPlayer::Move()
{
    if (state == kAlive) {
        const int pad = ReadPadState(kKeyboardAndPad1);
        if ((pad & kPadLeft) != 0 && x > 0) x -= kCannonStep;
        if ((pad & kPadRight) != 0 && x < kCannonMaxX) x += kCannonStep;
        DrawTableImage(image, x, y);
    } else if (state == kExploding) {
        // An exploding cannon takes no input and is drawn by its explosion steps.
        ExplosionStep(*this);
    }
}

void CPlayer::Fire()
{
    if (state != kAlive) return;
    const bool firing = (ReadPadState(kKeyboardAndPad1) & kPadFire) != 0;
    if (!firing) {
        fireLatch = 0;
        return;
    }
    // A held button fires nothing more until it is released.
    if (fireLatch != 0) return;
    // Unpowered, only slot 0 is used, so one shot flies at a time.
    const int usableSlots = IsPoweredUp() ? kShotSlots : 1;
    for (int slot = 0; slot < usableSlots; ++slot) {
        Shot& shot = shots[slot];
        if (shot.state != kFree) continue;
        PlayEffect(kSoundShot);
        shot = {kFlying, x + kShotOffsetX, y - kShotOffsetY};
        shotsFired += 1;
        // The latch is set only when a shot leaves. With every usable slot busy, holding the
        // button fires as soon as a slot frees.
        fireLatch = 1;
        return;
    }
}

void CPlayer::MoveShots()
{
    for (Shot& shot : shots) {
        if (shot.state != kFlying) continue;
        shot.y -= kShotSpeed;
        // A shot at y -18 moves to -22, is freed, and is still drawn this once.
        if (shot.y < kShotVanishY) shot.state = kFree;
        DrawTableImage(kImagePlayerShot, shot.x, shot.y);  // drawn even as it leaves
    }
}
