// A frame of play, in its fixed order: everything moves and is drawn first,
// then the hit tests run, so whatever they change shows from the next frame.
#include "game.h"
#include "star_field.h"

void CGame::UpdatePlay()
{
    DrawStarField();
    score.Draw();
    player.Move();
    player.Fire();
    player.MoveShots();
    fleet.Move(player.x);
    fleet.MoveShots();
    LaunchSaucer();
    saucer.Move();

    HitAliens();
    HitAlienShots();
    HitSaucer();
    // A shot cannon explodes, so the ramming test then finds nothing: one life a frame at most.
    if (IsPlayerShot()) {
        score.lives -= 1;
        ChangeState(kStateMiss);
    }
    if (IsPlayerRammed()) {
        score.lives -= 1;
        ChangeState(kStateMiss);
    }
    if (fleet.CountAlive() && player.state != kExploding) ChangeState(kStateStageClear);

    // The pause waits inside the frame, so this frame shows once it ends.
    if (IsKeyDown(kScanP) != 0) WaitForAnyKey();
}
