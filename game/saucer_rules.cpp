// When a saucer comes, and what shooting it gives.
#include "game.h"
#include "hit_boxes.h"

void CGame::HitSaucer()
{
    // Every shot over the saucer scores, tested against the saucer as it was on entry.
    const CSaucer target = saucer;
    for (Shot& shot : player.shots) {
        if (shot.state != kFlying || target.state != kAlive) continue;
        if (!ShotOnBoxEdgeOrInside(shot, target.x, target.y)) continue;
        score.AddPoints(100);
        shot.state = kFree;
        StartExplosion(saucer);
        if (target.image == kImageRedSaucer) {
            player.image = kImagePoweredCannon;
            PlayEffect(kSoundPowerUp);
        } else {
            PlayEffect(kSoundHit);
        }
    }
}

void CGame::LaunchSaucer()
{
    if (saucer.state != kGone) return;
    const bool redSaucerStage = score.stage % 5 == 2;
    if (saucerCount == 0 && player.shotsFired == 20) {
        saucer.image = kImageSaucer;
        saucerCount = 1;
    } else if (saucerCount == 1 && player.shotsFired == 50) {
        // The red saucer does not count, so it comes again while the count stands at 50.
        saucer.image = redSaucerStage ? kImageRedSaucer : kImageSaucer;
        if (!redSaucerStage) saucerCount = 2;
    } else {
        return;
    }
    saucer.state = kAlive;
    saucer.x = kSaucerStartX;
    saucer.frame = 0;
    PlayEffect(kSoundSaucer);
}
