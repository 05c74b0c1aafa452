// After the cannon is lost: continue while a life is left, else game over.
#include "game.h"

void CGame::UpdateMiss()
{
    DrawFieldAfterPlay();
    saucer.Idle();
    DrawCentredText(score.lives == 0 ? "GAME OVER" : "continue", 300);
    DrawCentredText("push [S] key", 350);

    if ((ReadPadState(kKeyboardAndPad1) & kPadStart) == 0) return;
    if (score.lives != 0) {
        // The formation, its shots and the saucer carry on where they stand.
        player.ResetForContinue();
        ChangeState(kStatePlay);
        return;
    }
    player.Reset();
    fleet.Reset();
    ResetSaucer();
    score.score = 0;
    score.stage = 0;
    score.lives = 3;
    score.extraLife1000Given = 0;
    score.extraLife3000Given = 0;
    ChangeState(kStateTitle);
}
