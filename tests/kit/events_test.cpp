/*
 * Tests the SDL kit's event handling: pumping messages, waiting for any key, deciding what counts
 * as a press, and mapping the game's scan codes to SDL's. Events are pushed straight onto SDL's
 * queue. Pushes meant to arrive during a wait come from a thread after a delay, and HangGuard ends
 * the process if a wait never returns.
 */
#include "sdl_kit_fixture.h"

#include "kit/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <thread>

namespace {

// A broken wait would hang the run; this ends it as a failure instead.
class HangGuard {
public:
    // SIGALRM's default action ends the process after 20 seconds; the destructor cancels the
    // alarm.
    HangGuard() { alarm(20); }
    ~HangGuard() { alarm(0); }
};

SDL_Event Quit()
{
    // The events are zero-initialised, so any field a helper does not set reads as zero.
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

SDL_Event Key(SDL_Scancode scancode, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    return event;
}

SDL_Event Axis(Uint8 axis, Sint16 value)
{
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = axis;
    event.jaxis.value = value;
    return event;
}

SDL_Event Hat(Uint8 value)
{
    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.value = value;
    return event;
}

SDL_Event OfType(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

using SdlEventsTest = SdlKitTest;

TEST_F(SdlEventsTest, AClosedWindowEndsThisAndEveryLaterPump)
{
    HangGuard guard;
    EXPECT_EQ(PumpMessages(), 0);
    SDL_Event quit = Quit();
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // After a close, this pump and every later one return -1.
    EXPECT_EQ(PumpMessages(), -1);
    EXPECT_EQ(PumpMessages(), -1);
}

// Comes while the wait runs: what was queued before it belongs to the past.
std::thread PushSoon(SDL_Event event)
{
    // The event is copied into the lambda; the lambda is mutable because SDL_PushEvent takes a
    // non-const pointer.
    return std::thread([event]() mutable {
        SDL_Delay(50);
        SDL_PushEvent(&event);
    });
}

TEST_F(SdlEventsTest, WaitingForAnyKeyEndsOnAPressOrAClose)
{
    HangGuard guard;
    SDL_Event before = Key(SDL_SCANCODE_Z);
    ASSERT_EQ(SDL_PushEvent(&before), 1);
    std::thread press = PushSoon(Key(SDL_SCANCODE_X));
    // The Z queued before the wait is discarded. The wait returns 0 on the later X, and no key
    // press is left on the queue.
    EXPECT_EQ(WaitForAnyKey(), 0);
    press.join();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 0)
        << "the wait ended on the press from before it";
    EXPECT_EQ(PumpMessages(), 0);

    std::thread closing = PushSoon(Quit());
    // A close also ends the wait with 0; the close then shows up at the next pump.
    EXPECT_EQ(WaitForAnyKey(), 0);
    closing.join();
    EXPECT_EQ(PumpMessages(), -1);
}

TEST(AnyKey, OnlyRealPressesCount)
{
    struct Case {
        const char* what;
        SDL_Event event;
        bool press;
    };
    // Repeats, key releases, lock and input-mode keys, small stick moves and a trigger at its
    // resting -32768 are not presses. Buttons, clicks, a full stick push and a d-pad direction
    // are.
    const Case cases[] = {
        {"Z", Key(SDL_SCANCODE_Z), true},
        {"Z held, repeating", Key(SDL_SCANCODE_Z, 1), false},
        {"Caps Lock", Key(SDL_SCANCODE_CAPSLOCK), false},
        {"Kana (X11's Hiragana_Katakana)", Key(SDL_SCANCODE_INTERNATIONAL2), false},
        {"Katakana", Key(SDL_SCANCODE_LANG3), false},
        {"Hiragana", Key(SDL_SCANCODE_LANG4), false},
        {"Kanji where told apart (Zenkaku/Hankaku)", Key(SDL_SCANCODE_LANG5), false},
        {"the backquote, X11's Kanji key too", Key(SDL_SCANCODE_GRAVE), true},
        {"Henkan, no mode key", Key(SDL_SCANCODE_INTERNATIONAL4), true},
        {"a key let go", OfType(SDL_KEYUP), false},
        {"a joypad button", OfType(SDL_JOYBUTTONDOWN), true},
        {"a mouse click", OfType(SDL_MOUSEBUTTONDOWN), true},
        {"the stick pushed left", Axis(0, -30000), true},
        {"the stick barely moved", Axis(1, 5000), false},
        {"a trigger at rest", Axis(2, -32768), false},
        {"the d-pad left", Hat(SDL_HAT_LEFT), true},
        {"the d-pad let go", Hat(SDL_HAT_CENTERED), false},
        {"the mouse moved", OfType(SDL_MOUSEMOTION), false},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlInput::IsPress(c.event), c.press) << c.what;
}

TEST(KeyCodes, TheGamesScanCodesNameTheirKeys)
{
    struct Case {
        int code;
        SDL_Scancode key;
    };
    // Codes with no key, such as 0x00 and 0x7ff, map to SDL_SCANCODE_UNKNOWN.
    const Case cases[] = {
        {kScanEscape, SDL_SCANCODE_ESCAPE}, {kScanP, SDL_SCANCODE_P},     {kScanV, SDL_SCANCODE_V},
        {0x2c, SDL_SCANCODE_Z},             {0x1f, SDL_SCANCODE_S},       {0xcb, SDL_SCANCODE_LEFT},
        {0xcd, SDL_SCANCODE_RIGHT},         {0x4b, SDL_SCANCODE_KP_4},    {0x4d, SDL_SCANCODE_KP_6},
        {0x00, SDL_SCANCODE_UNKNOWN},       {0x7ff, SDL_SCANCODE_UNKNOWN},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlInput::ScancodeFor(c.code), c.key) << std::hex << c.code;
}

}  // namespace
