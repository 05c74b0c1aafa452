#include "kit/sdl/sdl_kit.h"

#include "kit/png_image.h"
#include "kit/resources.h"
#include "kit/sdl/desktop_signals.h"
#include "kit/sdl/display_check.h"
#include "kit/sdl/problem_report.h"
#include "kit/sdl/sdl_face.h"
#include "kit/sdl/standard_streams.h"

#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// While the window lacks the focus, how long each wait for an event lasts:
// SDL_WaitEvent without a timeout can hang in SDL 2.26.
constexpr int kFocusWaitMs = 100;
}  // namespace

std::unique_ptr<KitFace> MakeSdlKit(const char* lockSuffix)
{
    KeepStandardStreamsOpen();  // the first thing the program does, before any file is opened
    return std::make_unique<SdlKit>(lockSuffix);
}

int SdlKit::SetWindowTitle(const char* title)
{
    if (title == nullptr) return -1;
    title_ = title;
    return 0;
}

int SdlKit::UseIconResource(int iconId)
{
    iconId_ = iconId;
    return 0;
}

int SdlKit::SetScreenMode(int width, int height, int, int refreshRate)
{
    if (width <= 0 || height <= 0) return -1;
    width_ = width;
    height_ = height;
    if (refreshRate > 0) refreshRate_ = refreshRate;
    return 0;
}

int SdlKit::ChangeWindowMode(int windowed)
{
    windowed_ = windowed != 0;
    return 0;
}

bool SdlKit::StartVideo(std::string& error)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!DriverShowsWindows(driver, named != nullptr && *named != '\0')) {
        error = "no display to open a window on";
        return false;
    }
    alwaysFocused_ = DriverDrawsNowhere(driver);

    const Uint32 flags = windowed_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SetIcon();
    // Without a graphics device, OpenGL is a software rasteriser that costs
    // far more memory and start-up time than SDL's own software renderer.
    if (access("/dev/dri", F_OK) == 0)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // else the window's surface is OpenGL anyway
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (SDL_RenderSetLogicalSize(renderer_, width_, height_) != 0) {
        error = std::string("cannot scale the window: ") + SDL_GetError();
        return false;
    }
    return true;
}

void SdlKit::SetIcon()
{
    const Resource* resource = FindResource(iconId_, "ICON");
    PngImage png;
    if (resource == nullptr || !DecodePng(resource->bytes, resource->size, png)) return;
    // Black is see-through, as on the sprite sheet.
    std::vector<Uint32> argb(png.rgb.size() / 3);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const Uint32 r = png.rgb[3 * i], g = png.rgb[3 * i + 1], b = png.rgb[3 * i + 2];
        argb[i] = (r | g | b) == 0 ? 0u : 0xff000000u | r << 16 | g << 8 | b;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), png.width, png.height, 32, png.width * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;  // the window does without
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

int SdlKit::KitInit()
{
    if (started_) {
        ReportProblem("the kit was started twice");
        return -1;
    }
    std::string error;
    switch (lock_.Acquire(title_ + lockSuffix_, error)) {
    case SingleInstanceLock::Outcome::Acquired:
        break;
    case SingleInstanceLock::Outcome::HeldElsewhere:
        return -1;  // the running copy is the player's game; this one just leaves
    case SingleInstanceLock::Outcome::Failed:
        ReportProblem("cannot check for a running copy: %s", error.c_str());
        return -1;
    }

    fonts_.LoadConfigAhead();
    bool shown;
    {
        QuietStderr quiet;
        shown = StartVideo(error);
    }
    if (!shown) {
        ReportProblem("%s", error.c_str());
        Shutdown();
        return -1;
    }
    display_.Start(window_);
    PassHangUpOnAsTerminate();
    if (TTF_Init() != 0) {
        ReportProblem("cannot draw text: %s", TTF_GetError());
        Shutdown();
        return -1;
    }
    ttfStarted_ = true;
    sounds_.Open();
    input_.Start();
    SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);

    started_ = true;
    closed_ = false;
    focused_ = true;  // a lost focus comes as an event; a fresh window may never report a gain
    nextFrame_ = 0;
    SeedRandom(static_cast<int>(SDL_GetTicks64() ^ static_cast<Uint64>(std::time(nullptr))));
    return 0;
}

void SdlKit::Shutdown()
{
    fonts_.FreeAll();
    images_.FreeAll();
    sounds_.Close();
    input_.Stop();
    if (ttfStarted_) TTF_Quit();
    ttfStarted_ = false;
    // With the X connection lost, the window, the renderer and SDL's video are
    // left as they are: the process is ending, and an X call now would fail.
    if (!display_.ConnectionLost()) {
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        display_.Stop();  // after the window, whose destruction may find it gone already
        if (videoStarted_) SDL_Quit();
    }
    renderer_ = nullptr;
    window_ = nullptr;
    videoStarted_ = false;
    UndoPassHangUpOn();
    started_ = false;
    lock_.Release();
}

int SdlKit::KitEnd()
{
    Shutdown();
    return 0;
}

void SdlKit::Handle(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        closed_ = true;
    } else if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = alwaysFocused_;
    }
    input_.Handle(event);
}

bool SdlKit::Closed()
{
    // The desktop gone ends the game as a closed window does: it saves.
    if (display_.Lost()) closed_ = true;
    return closed_;
}

void SdlKit::HandlePending()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) Handle(event);
}

int SdlKit::PumpMessages()
{
    if (!started_) return -1;
    HandlePending();
    // The game stands still while the player is elsewhere.
    while (!Closed() && !focused_) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kFocusWaitMs) != 0) Handle(event);
    }
    return Closed() ? -1 : 0;
}

int SdlKit::ShowMouseCursor(int show)
{
    cursorShown_ = show != 0;
    if (started_) SDL_ShowCursor(cursorShown_ ? SDL_ENABLE : SDL_DISABLE);
    return 0;
}

int SdlKit::MoveMouseCursor(int x, int y)
{
    if (window_ == nullptr) return -1;
    SDL_WarpMouseInWindow(window_, x, y);
    return 0;
}

int SdlKit::SelectDrawTarget(int target)
{
    if (target != kBackScreen || renderer_ == nullptr) return -1;
    return SDL_SetRenderTarget(renderer_, nullptr) == 0 ? 0 : -1;
}

int SdlKit::ClearScreen()
{
    if (renderer_ == nullptr) return -1;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    return SDL_RenderClear(renderer_) == 0 ? 0 : -1;
}

int SdlKit::PresentScreen()
{
    if (renderer_ == nullptr) return -1;
    SDL_RenderPresent(renderer_);
    if (vsync_) return 0;
    // No retrace to wait for (a software renderer): keep to the refresh rate instead.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(refreshRate_);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < nextFrame_) {
        SDL_Delay(static_cast<Uint32>((nextFrame_ - now) * 1000 / frequency));
        nextFrame_ += period;
    } else {
        nextFrame_ = now + period;  // late: start counting afresh rather than rushing to catch up
    }
    return 0;
}

int SdlKit::LoadImageFromResource(int resourceId, const char* resourceType)
{
    return images_.LoadSheet(renderer_, resourceId, resourceType);
}

int SdlKit::CutSubImage(int x, int y, int width, int height, int sheet)
{
    return images_.Cut(x, y, width, height, sheet);
}

int SdlKit::DrawImage(int x, int y, int image, int transparent)
{
    return images_.Draw(renderer_, x, y, image, transparent != 0);
}

int SdlKit::CreateFontToHandle(const char* face, int size, int thickness, int fontType)
{
    if (!ttfStarted_) return -1;
    return fonts_.Create(face, size, thickness, fontType);
}

int SdlKit::MeasureString(const char* text, int lengthInBytes, int font)
{
    return fonts_.Measure(text, lengthInBytes, font);
}

int SdlKit::DrawStringWithFont(int x, int y, const char* text, Colour colour, int font)
{
    return fonts_.Draw(renderer_, x, y, text, colour, font);
}

int SdlKit::LoadSoundMemBase(const char* fileName, int playbackBuffers)
{
    return sounds_.Load(fileName, playbackBuffers);
}

int SdlKit::StartSound(int sound, int playType, int) { return sounds_.Start(sound, playType); }

int SdlKit::StopSound(int sound) { return sounds_.Stop(sound); }

int SdlKit::ReadPadState(int inputs) { return started_ ? input_.PadState(inputs) : 0; }

int SdlKit::IsKeyDown(int scanCode) { return started_ ? input_.KeyDown(scanCode) : 0; }

int SdlKit::WaitForAnyKey()
{
    if (!started_) return 0;
    // A key still held from before must be let go first, or it would count at once.
    while (!Closed()) {
        HandlePending();
        if (!input_.AnythingHeld()) break;
        SDL_Delay(1);
    }
    bool pressed = false;
    while (!Closed() && !pressed) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            Handle(event);
            pressed = pressed || SdlInput::IsPress(event);
        }
        if (!pressed) SDL_Delay(1);
    }
    return 0;
}

std::int64_t SdlKit::MillisecondsSinceStart() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clockStart_)
        .count();
}

std::int32_t SdlKit::GetMilliseconds() { return static_cast<std::int32_t>(MillisecondsSinceStart() & kClockMask); }

void SdlKit::Sleep(int milliseconds)
{
    if (milliseconds <= 0) return;
    // Until the clock has moved on so far, not for so long: a wait wakes late
    // by a fraction of a millisecond, which would add up into the pacing. One
    // wait to the very tick, as the clock is the face's own: waking again and
    // again to look at the clock cost more than a frame's drawing.
    std::this_thread::sleep_until(clockStart_ + std::chrono::milliseconds(MillisecondsSinceStart() + milliseconds));
}

void SdlKit::MessageBoxA(const char* text, const char* caption)
{
    const char* shownText = text != nullptr ? text : "";
    const char* shownCaption = caption != nullptr ? caption : "";
    if (display_.Lost()) {
        // Nobody is left to read a box on a desktop that has gone.
        std::fprintf(stderr, "%s: %s\n", shownCaption, shownText);
        return;
    }
    const SignalsEndTheBox endable;
    // No owner window: the box stands on its own, not transient for the game's.
    if (SDL_ShowSimpleMessageBox(0, shownCaption, shownText, nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", shownCaption, shownText);
}
