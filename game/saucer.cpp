/*
 * Moves the saucer left one pixel a frame, or holds it still, and draws it, or steps its
 * explosion. Move and Idle each step their own animation counter, so the timing of one does not
 * shift the flip of the other.
 */
#include "saucer.h"

std::int32_t saucerIdleCounter = 0;
std::int32_t saucerMoveCounter = 0;

void CSaucer::Reset() { static_cast<Actor&>(*this) = {kGone, kSaucerStartX, kSaucerY, kImageSaucer, 0}; }

void CSaucer::Move()
{
    if (state == kAlive) {
        FlipIfDue(*this, saucerMoveCounter);
        x -= 1;
        // At x 0 the saucer is still drawn; at -1 it is gone without a last drawing.
        if (x < 0)
            state = kGone;
        else
            DrawTableImage(image + frame, x, y);
    } else if (state == kExploding) {
        ExplosionStep(*this);
    }
    StepAnimationCounter(saucerMoveCounter);
}

void CSaucer::Idle()
{
    if (state == kAlive) {
        FlipIfDue(*this, saucerIdleCounter);
        DrawTableImage(image + frame, x, y);
    } else if (state == kExploding) {
        ExplosionStep(*this);
    }
    StepAnimationCounter(saucerIdleCounter);
}
