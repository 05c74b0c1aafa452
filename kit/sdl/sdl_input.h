// Input of the SDL face: the keyboard and joypad 1, the first joystick
// attached, which may come and go while the game runs.
#pragma once

#include <SDL2/SDL.h>

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput() { Stop(); }
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts the joystick subsystem; without it the keyboard alone serves.
    void Start();
    void Stop();
    // Follows joysticks plugged in and pulled out.
    void Handle(const SDL_Event& event);

    int PadState(int inputs) const;
    int KeyDown(int scanCode) const;
    // Any key, joypad input or mouse button held, lock keys aside.
    bool AnythingHeld() const;
    // A press that ends a wait for any key.
    static bool IsPress(const SDL_Event& event);

    // The SDL scancode for one of the game's DirectInput-style codes.
    static SDL_Scancode ScancodeFor(int scanCode);

private:
    void OpenFirst();

    bool started_ = false;
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID joystickId_ = -1;
};
