/*
 * Runs the program's frame around the game's hooks. Run starts the kit, calls Load and Prepare,
 * loops RunFrame until quit, then calls Save. Each RunFrame clears the screen, runs the current
 * state's update, presents, then sleeps so the pass fills 16 ms counted from lastFrameTime.
 * ChangeState stamps stateTime and starts the play music whenever play is entered.
 */
#include "frame.h"

#include "clock.h"
#include "kit/kit.h"

std::int32_t lastFrameTime = 0;

namespace {

constexpr std::int32_t kFrameMs = 16;
constexpr int kIconResource = 101;
const char* const kFontFace = "メイリオ";

}  // namespace

std::int32_t PacingWait(std::int32_t lastEnd, std::int32_t now)
{
    // With a last end of 1000 and now 1010, 10 ms have passed and the wait is 6; at 1020 the sum
    // is -4, so no wait.
    const std::int32_t wait = kFrameMs - ClockElapsed(lastEnd, now);
    return wait > 0 ? wait : 0;
}

int CFrame::Run()
{
    SetWindowTitle("ZORBLATS");
    UseIconResource(kIconResource);
    SetScreenMode(640, 448, 32, 60);
    ChangeWindowMode(1);
    if (KitInit() == -1) return 1;
    ShowMouseCursor(0);
    MoveMouseCursor(0, 0);
    SeedRandom(10);  // every run draws the same numbers
    SelectDrawTarget(kBackScreen);
    fontMedium = CreateFontToHandle(kFontFace, 24, 9, 2, -1, -1, 0, -1);

    try {
        Load();
    } catch (int error) {
        if (error == -1) MessageBoxA("LOAD FILE ERROR", "MESSAGE");
        return 1;
    }
    Prepare();
    state = kStateTitle;
    stateTime = GetMilliseconds();

    RunFrames();

    int status = 0;
    try {
        // Reached after Escape or after PumpMessages stops the loop.
        Save();
    } catch (int error) {
        if (error == -1) MessageBoxA("SAVE FILE ERROR", "MESSAGE");
        status = 1;
    }
    KitEnd();
    return status;
}

void CFrame::RunFrames()
{
    while (PumpMessages() == 0 && IsKeyDown(kScanEscape) == 0) RunFrame();
}

void CFrame::RunFrame()
{
    ClearScreen();
    switch (state) {
    case kStateTitle: UpdateTitle(); break;
    case kStatePlay: UpdatePlay(); break;
    case kStateStageClear: UpdateStageClear(); break;
    case kStateMiss: UpdateMiss(); break;
    }
    PresentScreen();
    const std::int32_t wait = PacingWait(lastFrameTime, GetMilliseconds());
    if (wait > 0) Sleep(wait);
    // Read after the sleep, so the next pass counts its 16 ms from the end of this whole pass.
    lastFrameTime = GetMilliseconds();
}

void CFrame::ChangeState(std::int32_t next)
{
    if (state == next) return;
    state = next;
    stateTime = GetMilliseconds();
    // Entering play from any state starts its music; ApplyMusicRule keeps music that is already
    // running.
    if (next == kStatePlay) PlayMusic();
}
