#include "kit/sdl/sdl_input.h"

#include "kit/kit.h"
#include "kit/sdl/problem_report.h"

#include <cstdlib>

namespace {

// A third of the axis' range, so a worn stick at rest does not steer.
constexpr int kDeadZone = 32767 / 3;
constexpr int kFireButton = 0;
constexpr int kStartButton = 4;
constexpr int kPadInputs = 0x1;
constexpr int kKeyboardInputs = 0x1000;

struct KeyCode {
    int code;
    SDL_Scancode scancode;
};

// The game names keys by DirectInput-style scan codes.
constexpr KeyCode kKeys[] = {
    {0x01, SDL_SCANCODE_ESCAPE}, {0x19, SDL_SCANCODE_P},     {0x2f, SDL_SCANCODE_V},
    {0x2c, SDL_SCANCODE_Z},      {0x1f, SDL_SCANCODE_S},     {0x2d, SDL_SCANCODE_X},
    {0x1c, SDL_SCANCODE_RETURN}, {0x39, SDL_SCANCODE_SPACE}, {0xc8, SDL_SCANCODE_UP},
    {0xd0, SDL_SCANCODE_DOWN},   {0xcb, SDL_SCANCODE_LEFT},  {0xcd, SDL_SCANCODE_RIGHT},
    {0x4b, SDL_SCANCODE_KP_4},   {0x4d, SDL_SCANCODE_KP_6},
};

// Caps Lock reads as held while it is on under some drivers, and the input
// method keys toggle modes: neither is a press of "any key". X11 reports the
// Japanese keyboard's Kana key (Hiragana_Katakana) as INTERNATIONAL2; its
// Kanji key (Zenkaku_Hankaku) comes as the backquote's GRAVE, which must stay
// a key, and arrives as LANG5 only where the platform tells the two apart.
bool IsIgnoredKey(SDL_Scancode scancode)
{
    return scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_INTERNATIONAL2 ||
           (scancode >= SDL_SCANCODE_LANG1 && scancode <= SDL_SCANCODE_LANG5);
}

}  // namespace

SDL_Scancode SdlInput::ScancodeFor(int scanCode)
{
    for (const KeyCode& key : kKeys)
        if (key.code == scanCode) return key.scancode;
    return SDL_SCANCODE_UNKNOWN;
}

void SdlInput::Start()
{
    if (started_) return;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        ReportProblem("no joypads: %s", SDL_GetError());
        return;
    }
    started_ = true;
    OpenFirst();
}

void SdlInput::Stop()
{
    if (!started_) return;
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    joystickId_ = -1;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    started_ = false;
}

void SdlInput::OpenFirst()
{
    for (int device = 0; joystick_ == nullptr && device < SDL_NumJoysticks(); ++device) {
        joystick_ = SDL_JoystickOpen(device);
        if (joystick_ != nullptr) joystickId_ = SDL_JoystickInstanceID(joystick_);
    }
}

void SdlInput::Handle(const SDL_Event& event)
{
    if (!started_) return;
    if (event.type == SDL_JOYDEVICEADDED && joystick_ == nullptr) {
        OpenFirst();
    } else if (event.type == SDL_JOYDEVICEREMOVED && event.jdevice.which == joystickId_) {
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        joystickId_ = -1;
        OpenFirst();
    }
}

int SdlInput::PadState(int inputs) const
{
    int state = 0;
    if ((inputs & kKeyboardInputs) != 0) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_KP_4]) state |= kPadLeft;
        if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_KP_6]) state |= kPadRight;
        if (keys[SDL_SCANCODE_Z]) state |= kPadFire;
        if (keys[SDL_SCANCODE_S]) state |= kPadStart;
    }
    if ((inputs & kPadInputs) != 0 && joystick_ != nullptr) {
        const int x = SDL_JoystickGetAxis(joystick_, 0);
        const Uint8 hat = SDL_JoystickNumHats(joystick_) > 0 ? SDL_JoystickGetHat(joystick_, 0) : SDL_HAT_CENTERED;
        if (x < -kDeadZone || (hat & SDL_HAT_LEFT) != 0) state |= kPadLeft;
        if (x > kDeadZone || (hat & SDL_HAT_RIGHT) != 0) state |= kPadRight;
        if (SDL_JoystickGetButton(joystick_, kFireButton) != 0) state |= kPadFire;
        if (SDL_JoystickGetButton(joystick_, kStartButton) != 0) state |= kPadStart;
    }
    return state;
}

int SdlInput::KeyDown(int scanCode) const
{
    const SDL_Scancode scancode = ScancodeFor(scanCode);
    if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
    return SDL_GetKeyboardState(nullptr)[scancode] != 0 ? 1 : 0;
}

bool SdlInput::AnythingHeld() const
{
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int k = 0; k < count; ++k)
        if (keys[k] != 0 && !IsIgnoredKey(static_cast<SDL_Scancode>(k))) return true;
    if (SDL_GetMouseState(nullptr, nullptr) != 0) return true;
    if (joystick_ == nullptr) return false;
    // Only the stick's x and y: triggers report as axes resting at one end.
    for (int axis = 0; axis < 2 && axis < SDL_JoystickNumAxes(joystick_); ++axis)
        if (std::abs(SDL_JoystickGetAxis(joystick_, axis)) > kDeadZone) return true;
    for (int hat = 0; hat < SDL_JoystickNumHats(joystick_); ++hat)
        if (SDL_JoystickGetHat(joystick_, hat) != SDL_HAT_CENTERED) return true;
    for (int button = 0; button < SDL_JoystickNumButtons(joystick_); ++button)
        if (SDL_JoystickGetButton(joystick_, button) != 0) return true;
    return false;
}

bool SdlInput::IsPress(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
        return event.key.repeat == 0 && !IsIgnoredKey(event.key.keysym.scancode);
    case SDL_JOYBUTTONDOWN:
    case SDL_MOUSEBUTTONDOWN:
        return true;
    case SDL_JOYHATMOTION:
        return event.jhat.value != SDL_HAT_CENTERED;
    case SDL_JOYAXISMOTION:
        return event.jaxis.axis < 2 && std::abs(static_cast<int>(event.jaxis.value)) > kDeadZone;
    default:
        return false;
    }
}
