// A kit face that does nothing and records nothing, so that what a frame
// costs on it is the game's own cost. The clock moves only by the pacing's
// sleeps, as the headless double's does.
#pragma once

#include "kit/kit_face.h"

#include <cstdint>

class QuietKit final : public KitFace {
public:
    int pad = 0;
    std::uint64_t keys = 0;  // bit n: scan code n held, for the codes below 64
    std::int32_t clock = 0;

    int SetWindowTitle(const char*) override { return 0; }
    int UseIconResource(int) override { return 0; }
    int SetScreenMode(int, int, int, int) override { return 0; }
    int ChangeWindowMode(int) override { return 0; }
    int KitInit() override { return 0; }
    int KitEnd() override { return 0; }
    int PumpMessages() override { return 0; }
    int ShowMouseCursor(int) override { return 0; }
    int MoveMouseCursor(int, int) override { return 0; }
    int SelectDrawTarget(int) override { return 0; }
    int ClearScreen() override { return 0; }
    int PresentScreen() override { return 0; }
    int LoadImageFromResource(int, const char*) override { return 1; }
    int CutSubImage(int, int, int, int, int) override { return ++cuts_; }
    int DrawImage(int, int, int, int) override { return 0; }
    int CreateFontToHandle(const char*, int, int, int) override { return 1; }
    int MeasureString(const char*, int lengthInBytes, int) override { return 12 * lengthInBytes; }
    int DrawStringWithFont(int, int, const char*, Colour, int) override { return 0; }
    int LoadSoundMemBase(const char*, int) override { return ++sounds_; }
    int StartSound(int, int, int) override { return 0; }
    int StopSound(int) override { return 0; }
    int ReadPadState(int) override { return pad; }
    int IsKeyDown(int scanCode) override { return scanCode >= 0 && scanCode < 64 && (keys >> scanCode & 1u) != 0 ? 1 : 0; }
    int WaitForAnyKey() override { return 0; }
    std::int32_t GetMilliseconds() override { return clock; }
    void Sleep(int milliseconds) override
    {
        clock = static_cast<std::int32_t>((static_cast<std::uint32_t>(clock) + static_cast<std::uint32_t>(milliseconds)) &
                                          static_cast<std::uint32_t>(kClockMask));
    }
    void MessageBoxA(const char*, const char*) override {}

private:
    int cuts_ = 1;
    int sounds_ = 0;
};
