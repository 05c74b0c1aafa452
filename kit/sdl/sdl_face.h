// The SDL2 face of the kit: the window and its life, with the images, text,
// sound and input parts it owns.
#pragma once

#include "kit/kit_face.h"
#include "kit/sdl/display_watch.h"
#include "kit/sdl/sdl_images.h"
#include "kit/sdl/sdl_input.h"
#include "kit/sdl/sdl_sound.h"
#include "kit/sdl/sdl_text.h"
#include "kit/sdl/single_instance.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

// The game sets the title, screen mode and icon before KitInit. KitInit takes the lock, then
// starts video, text, sound and input, and the destructor runs Shutdown, so a face dropped without
// KitEnd still lets go of all of them.
class SdlKit final : public KitFace {
public:
    // The lock is named by the title followed by this suffix.
    explicit SdlKit(std::string lockSuffix) : lockSuffix_(std::move(lockSuffix)) {}
    ~SdlKit() override { Shutdown(); }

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

    // Milliseconds since the face was made, cut down by kClockMask.
    std::int32_t GetMilliseconds() override;

    void Sleep(int milliseconds) override;
    // The text goes to stderr when the display is lost or the box cannot be shown.
    void MessageBoxA(const char* text, const char* caption) override;

    // For the face's own tests.
    const SdlImages& Images() const { return images_; }
    const SdlSounds& Sounds() const { return sounds_; }
    const SdlFonts& Fonts() const { return fonts_; }

private:
    // Sets error and returns false at the first step that fails; whatever was made by then is
    // undone by Shutdown.
    bool StartVideo(std::string& error);
    void SetIcon();
    void Handle(const SDL_Event& event);
    void HandlePending();
    // A lost display also counts as closed, and sets closed_.
    bool Closed();
    // Can run more than once: each step checks or clears its own flag or pointer.
    void Shutdown();
    std::int64_t MillisecondsSinceStart() const;

    // Set before the start.
    std::string title_ = "ZORBLATS";
    int iconId_ = -1;
    int width_ = 640;
    int height_ = 448;
    // Used only for pacing PresentScreen when the renderer has no vsync.
    int refreshRate_ = 60;
    bool windowed_ = true;
    bool cursorShown_ = true;

    const std::string lockSuffix_;
    SingleInstanceLock lock_;
    bool started_ = false;
    // Kept apart from window_ so that SDL_Quit still runs when creating the window failed.
    bool videoStarted_ = false;
    bool ttfStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // True when the renderer reports PRESENTVSYNC; when false, PresentScreen waits for nextFrame_
    // itself.
    bool vsync_ = false;
    // The millisecond clock counts from the face's making.
    std::chrono::steady_clock::time_point clockStart_ = std::chrono::steady_clock::now();
    Uint64 nextFrame_ = 0;  // in performance-counter ticks, when presenting without vsync
    // Once set, PumpMessages returns -1.
    bool closed_ = false;
    bool focused_ = true;
    // True for drivers that draw nowhere, where a lost focus must not pause the game.
    bool alwaysFocused_ = false;
    DisplayWatch display_;

    SdlImages images_;
    SdlFonts fonts_;
    SdlSounds sounds_;
    SdlInput input_;
};
