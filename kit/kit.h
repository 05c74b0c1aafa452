// The platform kit: every service the game takes from outside its own code.
// The game includes this header and nothing else of the platform. Each call
// goes to the kit face installed with UseKit (kit_face.h): the SDL2 face in
// the program, the headless double in tests.
#pragma once

#include <cstdint>

using Colour = std::uint32_t;

// Window set-up: stored, and applied by KitInit.
int SetWindowTitle(const char* title);
int UseIconResource(int iconId);  // the program's embedded "ICON" resource of that id
int SetScreenMode(int width, int height, int colourBits, int refreshRate);
int ChangeWindowMode(int windowed);

// 0 once window, drawing, input, sound and clock run; -1 on any failure,
// silently when another copy of the program already runs.
int KitInit();
int KitEnd();

// Handles pending window events; -1 once the window was closed. While the
// window lacks the focus it does not return until it regains it or closes.
int PumpMessages();

int ShowMouseCursor(int show);
int MoveMouseCursor(int x, int y);

// Drawing. Handles are small positive integers; -1 is failure.
constexpr int kBackScreen = -2;
int SelectDrawTarget(int target);
int ClearScreen();    // the back screen to black
int PresentScreen();  // shows the back screen, waiting for the display's retrace
Colour PackColor(int red, int green, int blue);
int LoadImageFromResource(int resourceId, const char* resourceType);
int CutSubImage(int x, int y, int width, int height, int sheet);  // clipped to the sheet
int DrawImage(int x, int y, int image, int transparent);           // top-left; pure black is see-through

// Text. A thickness of 7 or more is bold; type 2 is anti-aliased.
int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charset,
                       int edgeSize, int italic, int handle);
int MeasureString(const char* text, int lengthInBytes, int font, int vertical);
int DrawStringWithFont(int x, int y, const char* text, Colour colour, int font, Colour edgeColour,
                       int vertical);

// Sound. A sound is decoded from the whole file by its content, never its name.
constexpr int kPlayOnce = 1;  // in the background
constexpr int kPlayLoop = 3;
int LoadSoundMemBase(const char* fileName, int playbackBuffers, int unused);
int StartSound(int sound, int playType, int fromStart);
int StopSound(int sound);  // every playback of it; -1 for a handle that names no sound

// Input: the pad bits are levels, not new presses.
constexpr int kPadLeft = 0x2;
constexpr int kPadRight = 0x4;
constexpr int kPadFire = 0x10;
constexpr int kPadStart = 0x100;        // S, or the joypad's fifth button
constexpr int kKeyboardAndPad1 = 0x1001;
constexpr int kScanEscape = 0x01;
constexpr int kScanP = 0x19;
constexpr int kScanV = 0x2f;
int ReadPadState(int inputs);
int IsKeyDown(int scanCode);
// Waits until nothing is held, then until a key, a joypad input or a click
// over the window comes, or the program is to end.
int WaitForAnyKey();

// Time and chance.
constexpr std::int32_t kClockMask = 0x7fffffff;
std::int32_t GetMilliseconds();  // 31 bits; wraps to 0
int SeedRandom(int seed);
int RandomUpTo(int max);  // uniform over 0..max, one draw of the MT19937 generator

// What the operating system gives besides the kit.
void Sleep(int milliseconds);
void MessageBoxA(const char* text, const char* caption);  // modal, one OK button
