// The hit tests of a play frame. Each ends at its first hit, scanning shots
// by slot and targets by index, so the lowest-numbered pair wins.
#include "game.h"

#include "hit_boxes.h"

#include <cstdlib>

// Only live aliens are tested, so an exploding alien cannot be hit again. The shot is freed on its
// hit, so each frame scores at most one alien and 10 points.
void CGame::HitAliens()
{
    for (Shot& shot : player.shots) {
        if (shot.state != kFlying) continue;
        for (Actor& alien : fleet.aliens) {
            if (alien.state != kAlive || !ShotInsideBox(shot, alien.x, alien.y)) continue;
            PlayEffect(kSoundHit);
            score.AddPoints(10);
            shot.state = kFree;
            StartExplosion(alien);
            return;
        }
    }
}

void CGame::HitAlienShots()
{
    for (Shot& shot : player.shots) {
        if (shot.state != kFlying) continue;
        for (Shot& alienShot : fleet.alienShots) {
            if (alienShot.state != kFlying) continue;
            // The two shots cancel when they are within 2 pixels across and 10 pixels down of each
            // other.
            if (std::abs(shot.x - alienShot.x) > 2 || std::abs(shot.y - alienShot.y) > 10) continue;
            shot.state = kFree;
            alienShot = {kFree, 0, 0};
            return;
        }
    }
}

bool CGame::IsPlayerShot()
{
    if (player.state != kAlive) return false;
    for (Shot& alienShot : fleet.alienShots) {
        // Uses the edge-inclusive box, so a shot touching the cannon's outline counts.
        if (alienShot.state != kFlying || !ShotOnBoxEdgeOrInside(alienShot, player.x, player.y)) continue;
        PlayEffect(kSoundHit);
        StartExplosion(player);
        alienShot = {kFree, 0, 0};
        return true;
    }
    return false;
}

bool CGame::IsPlayerRammed()
{
    if (player.state != kAlive) return false;
    for (Actor& alien : fleet.aliens) {
        if (alien.state != kAlive) continue;
        // Both positions are the top-left corners of 48 by 32 pictures. Overlap is found within 24
        // pixels across and 16 pixels down, and it explodes both the cannon and the alien.
        if (std::abs(player.x - alien.x) > 24 || std::abs(player.y - alien.y) > 16) continue;
        PlayEffect(kSoundHit);
        StartExplosion(player);
        StartExplosion(alien);
        return true;
    }
    return false;
}
