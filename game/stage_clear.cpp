/*
 * Shows the cleared field and its prompt until S is held, then readies the cannon, fleet and
 * saucer for the next stage and goes back to the title.
 */
#include "game.h"

namespace {
constexpr std::int32_t kLastStage = 98;  // shown as 99
}

void CGame::UpdateStageClear()
{
    DrawFieldAfterPlay();
    DrawCentredText("STAGE CLEAR", 300);
    DrawCentredText("push [S] key", 350);

    if ((ReadPadState(kKeyboardAndPad1) & kPadStart) == 0) return;
    player.ResetForStage();
    fleet.Reset();
    ResetSaucer();
    if (score.stage < kLastStage) score.stage += 1;
    ChangeState(kStateTitle);
}
