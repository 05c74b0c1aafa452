// The headless double of the kit: no window and no sound device. Tests script
// its input, clock and answers, and read back what the game drew and played.
#pragma once

#include "kit_face.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

class HeadlessKit : public KitFace {
public:
    struct Draw {
        int image, x, y;
        int transparent = 1;  // the game draws every image with black see-through
        bool operator==(const Draw&) const = default;
    };
    struct Text {
        std::string text;
        int x, y;
        Colour colour;
        int font;
        bool operator==(const Text&) const = default;
    };
    enum class SoundCall { Start, Stop };
    struct SoundEvent {
        SoundCall call;
        int sound;
        int playType;   // 0 for a stop
        int fromStart;  // 0 for a stop
        bool operator==(const SoundEvent&) const = default;
    };
    struct Cut {
        int x, y, width, height;
        bool operator==(const Cut&) const = default;
    };

    // --- scripted input and answers ---
    // What ReadPadState gives is the bits of the inputs it is asked for:
    // 0x1000 the keyboard, 1 joypad 1.
    int pad = 0;                 // the keyboard's bits
    int joypad = 0;              // joypad 1's bits
    std::set<int> keysDown;      // scan codes IsKeyDown sees held
    std::int32_t clock = 0;      // what GetMilliseconds gives (masked to 31 bits)
    int msPerPresent = 0;        // the clock advances so much at each PresentScreen
    int initAnswer = 0;          // what KitInit gives
    bool sheetMissing = false;   // LoadImageFromResource fails
    std::set<std::string> failingSounds;  // LoadSoundMemBase gives -1 for these names
    int quitAtPump = -1;         // PumpMessages gives -1 from this pump on (counted from 0)
    // RandomUpTo gives these first, then the generator's draws. A scripted
    // number outside the range asked for throws std::out_of_range: no kit gives it.
    std::deque<int> randomScript;
    // Runs at each PumpMessages, before its answer: a script of play, by frame.
    std::function<void(HeadlessKit&)> onPump;
    // Runs inside WaitForAnyKey, standing for the wait.
    std::function<void(HeadlessKit&)> onWait;

    // --- what the game did ---
    // Set-up and lifecycle operations in order, each as "Name(arguments)".
    std::vector<std::string> calls;
    std::vector<Draw> draws;          // since the last ClearScreen
    std::vector<Text> texts;          // since the last ClearScreen
    std::vector<SoundEvent> sounds;   // all, in order
    std::vector<std::string> soundsOpened;  // file names LoadSoundMemBase was given
    std::vector<int> playbackBuffers;       // and the playback buffers asked for each
    std::set<int> padInputs;                // every inputs argument ReadPadState was given
    std::set<int> randomRanges;             // every max RandomUpTo was given
    std::vector<Cut> cuts;            // handle h is cuts[h - 2]; handle 1 is the sheet
    std::vector<int> sleeps;
    std::vector<std::pair<std::string, std::string>> messageBoxes;  // text, caption
    int pumps = 0;
    int presents = 0;
    int waits = 0;
    int randomDraws = 0;
    int seed = -1;

    // The widths MeasureString reports: a fixed 12 pixels a byte. Text
    // operations refuse a handle CreateFontToHandle did not give, as a kit does.
    static constexpr int kGlyphWidth = 12;

    // Forgets what was drawn and played, keeping the script.
    void ClearRecord();
    // Moves the clock on, wrapping to 0 after 2^31 - 1 as the real one does.
    void AdvanceClock(int milliseconds);

    int SetWindowTitle(const char* title) override;
    int UseIconResource(int iconId) override;
    int SetScreenMode(int width, int height, int colourBits, int refreshRate) override;
    int ChangeWindowMode(int windowed) override;
    int KitInit() override;
    int KitEnd() override;
    int PumpMessages() override;
    int ShowMouseCursor(int show) override;
    int MoveMouseCursor(int x, int y) override;
    int SelectDrawTarget(int target) override;
    int ClearScreen() override;
    int PresentScreen() override;
    int LoadImageFromResource(int resourceId, const char* resourceType) override;
    int CutSubImage(int x, int y, int width, int height, int sheet) override;
    int DrawImage(int x, int y, int image, int transparent) override;
    int CreateFontToHandle(const char* face, int size, int thickness, int fontType) override;
    int MeasureString(const char* text, int lengthInBytes, int font) override;
    int DrawStringWithFont(int x, int y, const char* text, Colour colour, int font) override;
    int LoadSoundMemBase(const char* fileName, int playbackBuffers) override;
    int StartSound(int sound, int playType, int fromStart) override;
    int StopSound(int sound) override;
    int ReadPadState(int inputs) override;
    int IsKeyDown(int scanCode) override;
    int WaitForAnyKey() override;
    std::int32_t GetMilliseconds() override;
    int RandomUpTo(int max) override;
    int SeedRandom(int seed) override;
    void Sleep(int milliseconds) override;
    void MessageBoxA(const char* text, const char* caption) override;

private:
    bool IsFont(int handle) const { return handle >= 1 && handle <= fonts_; }

    int sheetWidth_ = 0;
    int sheetHeight_ = 0;
    int fonts_ = 0;
};
