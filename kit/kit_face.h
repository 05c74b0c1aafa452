// A face of the kit: one implementation of every operation of kit.h.
// main installs the SDL2 face; tests install the headless double.
#pragma once

#include "kit.h"

#include <random>

class KitFace {
public:
    virtual ~KitFace() = default;

    virtual int SetWindowTitle(const char* title) = 0;
    virtual int UseIconResource(int iconId) = 0;
    virtual int SetScreenMode(int width, int height, int colourBits, int refreshRate) = 0;
    virtual int ChangeWindowMode(int windowed) = 0;
    virtual int KitInit() = 0;
    virtual int KitEnd() = 0;
    virtual int PumpMessages() = 0;

    virtual int ShowMouseCursor(int show) = 0;
    virtual int MoveMouseCursor(int x, int y) = 0;

    virtual int SelectDrawTarget(int target) = 0;
    virtual int ClearScreen() = 0;
    virtual int PresentScreen() = 0;
    virtual int LoadImageFromResource(int resourceId, const char* resourceType) = 0;
    virtual int CutSubImage(int x, int y, int width, int height, int sheet) = 0;
    virtual int DrawImage(int x, int y, int image, int transparent) = 0;

    virtual int CreateFontToHandle(const char* face, int size, int thickness, int fontType) = 0;
    virtual int MeasureString(const char* text, int lengthInBytes, int font) = 0;
    virtual int DrawStringWithFont(int x, int y, const char* text, Colour colour, int font) = 0;

    virtual int LoadSoundMemBase(const char* fileName, int playbackBuffers) = 0;
    virtual int StartSound(int sound, int playType, int fromStart) = 0;
    virtual int StopSound(int sound) = 0;

    virtual int ReadPadState(int inputs) = 0;
    virtual int IsKeyDown(int scanCode) = 0;
    virtual int WaitForAnyKey() = 0;

    virtual std::int32_t GetMilliseconds() = 0;
    // Both faces draw from one MT19937 generator; the double may script draws.
    virtual int RandomUpTo(int max);
    virtual int SeedRandom(int seed);

    virtual void Sleep(int milliseconds) = 0;
    virtual void MessageBoxA(const char* text, const char* caption) = 0;

protected:
    std::mt19937 generator_;  // each face its own, so each test starts fresh
};

// Installs the face that every kit call reaches; nullptr uninstalls.
void UseKit(KitFace* face);
