// A kit face that hands every operation to another face; a measurement
// overrides the few it watches.
#pragma once

#include "kit/kit_face.h"

// Passes every kit operation straight through to the face given at construction: each override
// calls the same member of inner_ with its arguments unchanged and returns whatever that returns,
// keeping no state besides the reference. Because inner_ is a reference, the wrapped face must
// outlive this object and cannot be swapped for another afterward. A subclass that overrides one
// operation can still reach the wrapped face through the protected inner_, for instance to call it
// after taking its own reading, while every operation it leaves alone keeps forwarding.
class ForwardingKit : public KitFace {
public:
    explicit ForwardingKit(KitFace& inner) : inner_(inner) {}

    int SetWindowTitle(const char* title) override { return inner_.SetWindowTitle(title); }
    int UseIconResource(int iconId) override { return inner_.UseIconResource(iconId); }
    int SetScreenMode(int width, int height, int colourBits, int refreshRate) override
    {
        return inner_.SetScreenMode(width, height, colourBits, refreshRate);
    }
    int ChangeWindowMode(int windowed) override { return inner_.ChangeWindowMode(windowed); }
    int KitInit() override { return inner_.KitInit(); }
    int KitEnd() override { return inner_.KitEnd(); }
    int PumpMessages() override { return inner_.PumpMessages(); }
    int ShowMouseCursor(int show) override { return inner_.ShowMouseCursor(show); }
    int MoveMouseCursor(int x, int y) override { return inner_.MoveMouseCursor(x, y); }
    int SelectDrawTarget(int target) override { return inner_.SelectDrawTarget(target); }
    int ClearScreen() override { return inner_.ClearScreen(); }
    int PresentScreen() override { return inner_.PresentScreen(); }
    int LoadImageFromResource(int resourceId, const char* resourceType) override
    {
        return inner_.LoadImageFromResource(resourceId, resourceType);
    }
    int CutSubImage(int x, int y, int width, int height, int sheet) override
    {
        return inner_.CutSubImage(x, y, width, height, sheet);
    }
    int DrawImage(int x, int y, int image, int transparent) override
    {
        return inner_.DrawImage(x, y, image, transparent);
    }
    int CreateFontToHandle(const char* face, int size, int thickness, int fontType) override
    {
        return inner_.CreateFontToHandle(face, size, thickness, fontType);
    }
    int MeasureString(const char* text, int lengthInBytes, int font) override
    {
        return inner_.MeasureString(text, lengthInBytes, font);
    }
    int DrawStringWithFont(int x, int y, const char* text, Colour colour, int font) override
    {
        return inner_.DrawStringWithFont(x, y, text, colour, font);
    }
    int LoadSoundMemBase(const char* fileName, int playbackBuffers) override
    {
        return inner_.LoadSoundMemBase(fileName, playbackBuffers);
    }
    int StartSound(int sound, int playType, int fromStart) override
    {
        return inner_.StartSound(sound, playType, fromStart);
    }
    int StopSound(int sound) override { return inner_.StopSound(sound); }
    int ReadPadState(int inputs) override { return inner_.ReadPadState(inputs); }
    int IsKeyDown(int scanCode) override { return inner_.IsKeyDown(scanCode); }
    int WaitForAnyKey() override { return inner_.WaitForAnyKey(); }
    std::int32_t GetMilliseconds() override { return inner_.GetMilliseconds(); }
    int RandomUpTo(int max) override { return inner_.RandomUpTo(max); }
    int SeedRandom(int seed) override { return inner_.SeedRandom(seed); }
    void Sleep(int milliseconds) override { inner_.Sleep(milliseconds); }
    void MessageBoxA(const char* text, const char* caption) override { inner_.MessageBoxA(text, caption); }

protected:
    KitFace& inner_;
};
