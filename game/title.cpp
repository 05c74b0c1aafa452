// The title: the coming stage at rest, the prompt, the credits, and the
// six-second intro that S starts.
#include "title.h"

#include "clock.h"
#include "game.h"
#include "music.h"
#include "star_field.h"

bool introStarted = false;

void CGame::UpdateTitle()
{
    const int pad = ReadPadState(kKeyboardAndPad1);
    // S is a level, not a press, so the flag keeps a held key from restarting the music and
    // resetting stateTime on every frame.
    if ((pad & kPadStart) != 0 && !introStarted) {
        ApplyMusicRule(SoundHandle(kSoundIntroMusic));
        stateTime = GetMilliseconds();
        introStarted = true;
        showCredits = 0;
    }

    const std::int32_t elapsed = ClockElapsed(stateTime, GetMilliseconds());
    // Both tests are needed: before S, stateTime still holds an older time, so elapsed alone could
    // start play.
    if (elapsed > kIntroMs && introStarted) {
        introStarted = false;
        ChangeState(kStatePlay);
    } else {
        DrawStarField();
        score.Draw();
        // The cannon is drawn directly rather than through Move, so it stands still here.
        DrawTableImage(player.image, player.x, player.y);
        fleet.Idle();
        if (!introStarted) DrawCentredText("push [S] key", 350);
    }

    // Credits show while V is held or while showCredits is set; pressing S clears the flag.
    if (IsKeyDown(kScanV) != 0 || showCredits != 0) DrawCredits();
}

void CGame::DrawCredits()
{
    DrawCentredText("ZORBLATS ver.1.5", 250);
    DrawCentredText("LEFT RIGHT move   Z fire", 280);
    DrawCentredText("P pause   ESC quit", 310);
}
