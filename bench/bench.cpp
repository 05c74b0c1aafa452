// The game's speed and memory figures, one a line, each the median of
// repeated runs. Not a test: bench/run.sh builds it and runs it under Xvfb.
//
//   zorblats_bench [game] [sdl] [start] [play] [pacing] [memory]
//       the figures of those groups, or of all; those that need a display are skipped without one
//
// It starts copies of itself to time the real program's start, play and pacing,
// each beside bare SDL doing the same (zorblats_floor):
//   zorblats_bench --child startup FOLDER
//   zorblats_bench --child pacing FOLDER FRAMES
//   zorblats_bench --child play FOLDER FRAMES [record]
// and, to run either alone (under a profiler, say), makes what they read:
//   zorblats_bench --floor-inputs FOLDER
#include "bench/floor_inputs.h"
#include "bench/forwarding_kit.h"
#include "bench/process_clocks.h"
#include "bench/quiet_kit.h"
#include "game/alien_fleet.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/game_data.h"
#include "kit/png_image.h"
#include "kit/resources.h"
#include "kit/sdl/sdl_kit.h"
#include "kit/sdl/sdl_kit_probe.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

// Measures the game's speed and memory and prints each figure beside its target, one per line.
// Replacing every form of operator new lets a stretch of frames be judged by the change in one
// counter. The "game" figures run the game in this process on a kit face that draws nothing, and
// the "sdl" figures compare the SDL face with the same draws sent straight to SDL's renderer.
// Start, play and pacing spawn copies of this program in --child mode: each runs the real game
// behind a PresentTimer and writes results.txt, which Collect parses, and the floor program runs
// beside it. Memory starts the real program and drives it with xdotool; main makes the shared
// sound folder before any of these groups and removes it at the end.
extern char** environ;

// --- every allocation through operator new is counted ---------------------

namespace {
// Bumped by every replaced operator new. Each reading is one of a pair of loads taken around a
// measured stretch, and only the difference between them is used, so relaxed ordering is enough.
std::atomic<long> heapAllocations{0};

// A zero-byte request asks malloc for one byte. malloc(0) may return null, and the throwing
// operator new would then report bad_alloc for a request that is allowed to succeed.
void* Allocate(std::size_t size)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size != 0 ? size : 1);
}

// aligned_alloc wants a size that is a whole multiple of the alignment, so the size is rounded up.
// Example: size 20 at alignment 16 gives (20 + 15) / 16 * 16 = 32 bytes.
void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}
// Out of line, so that the compiler does not pair this free with operator new's malloc.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

// The throwing forms turn a null from the allocator into std::bad_alloc. The nothrow forms below
// hand the null straight back.
void* operator new(std::size_t size)
{
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
// Every delete form ends in Release. Memory from malloc and memory from aligned_alloc are both
// returned with free, so the size and alignment arguments are ignored.
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }

namespace {

using Clock = std::chrono::steady_clock;

// The caption, and so the single-copy lock, of the bench's own copies: a
// game running beside the bench never refuses them.
const char* const kBenchCaption = "ZORBLATS-bench";

// Takes the vector by value, so sorting it leaves the caller's data unchanged, and an empty list
// gives 0. Example: {3, 1, 4, 2} sorts to 1 2 3 4, middle is 2, and the median is (2 + 3) / 2 =
// 2.5.
double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Nearest rank, rounded. With 600 intervals and fraction 0.99: 0.99 × 599 + 0.5 = 593.51, so index
// 593, the 594th smallest. The min keeps a fraction above 1 inside the vector.
double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// Fixed-width columns keep the figures lined up. The caller decides whether the target was met,
// and figures that have no target pass true. Each line is flushed so it shows while the long
// groups are still running.
void PrintFigure(const char* what, double value, const char* unit, const char* target, bool met)
{
    std::printf("%-62s %10.3f %-3s  target %-22s %s\n", what, value, unit, target, met ? "ok" : "MISSED");
    std::fflush(stdout);
}

void PrintSkipped(const char* what, const std::string& why)
{
    std::printf("%-62s skipped: %s\n", what, why.c_str());
    std::fflush(stdout);
}

// Peak resident memory of a process, in MB, from its status file; -1 if unreadable.
double PeakResidentMb(const std::string& statusFile)
{
    // The status line reads like "VmHWM:   65536 kB". Skipping the six characters of the key
    // leaves the number, strtod stops at " kB", and 65536 / 1024 gives 64 MB.
    std::ifstream status(statusFile);
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

// --- the game set up for a busy frame of play -----------------------------

// The program's file-level state as a successful Load leaves it, with handles of a quiet kit.
void FillTablesForQuietKit()
{
    // Image i gets handle i + 2 and the sounds get handles 1 to kSoundCount, so every entry of
    // both tables holds a nonzero handle.
    for (int i = 0; i < kImageCount; ++i) imageTable[i] = i + 2;
    soundList.clear();
    for (int i = 1; i <= kSoundCount; ++i) soundList.push_back(i);
}

// Play at its busiest: the powered cannon moving with fire held, ten shots of
// its own and ten of the aliens' in flight, all 40 aliens and the saucer,
// placed so that every hit test runs its full course and none hits.
void SetUpBusyPlay(CGame& game)
{
    // The shots are spaced 64 px apart, and the aliens' shots are offset 30 px from the cannon's.
    // Example, slot 3: the cannon's shot is at (214, 320) and the aliens' shot is at (244, 240).
    // The y of the cannon's shots alternates between 300 and 320.
    game.state = kStatePlay;
    game.player.Reset();
    game.player.image = kImagePoweredCannon;
    game.player.shotsFired = 30;
    for (int i = 0; i < kShotSlots; ++i) game.player.shots[i] = {kFlying, 22 + 64 * i, 300 + 20 * (i % 2)};
    game.fleet.Reset();
    for (int i = 0; i < kShotSlots; ++i) game.fleet.alienShots[i] = {kFlying, 52 + 64 * i, 240};
    game.saucer.Reset();
    game.saucer.state = kAlive;
    game.saucer.x = 400;
    game.saucerCount = 1;
}
// The pad held through busy play: moving right with fire down.
constexpr int kBusyPad = kPadRight | kPadFire;

// Keeps the compiler from folding a copy away.
inline void Touch(const void* p) { asm volatile("" : : "g"(p) : "memory"); }

// --- figures on the quiet kit ---------------------------------------------

void GameOwnFrameCost()
{
    // Each timed frame starts from a restored copy of busy play, so the loop also times the
    // restore. A second loop times the restore alone, and the difference of the two medians is the
    // frame's own cost. The 20000 untimed frames before the rounds warm the caches and the branch
    // predictors.
    QuietKit quiet;
    UseKit(&quiet);
    FillTablesForQuietKit();
    auto game = std::make_unique<CGame>();
    game->fontMedium = 1;
    SetUpBusyPlay(*game);
    quiet.pad = kBusyPad;
    // A snapshot of busy play. Copying it back before every frame keeps each frame at the same
    // busy moment instead of letting play move on.
    const CGame busy = *game;

    constexpr int kRounds = 31;
    constexpr int kFrames = 20000;
    for (int i = 0; i < kFrames; ++i) {
        *game = busy;
        game->RunFrame();
    }
    std::vector<double> frameNs, copyNs;
    frameNs.reserve(kRounds);
    copyNs.reserve(kRounds);
    // The allocations of both loops in every round are counted, so a copy that allocated would
    // count against the frame as well.
    const long allocationsBefore = heapAllocations.load();
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            *game = busy;
            game->RunFrame();
        }
        const auto framed = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            *game = busy;
            Touch(game.get());
        }
        const auto copied = Clock::now();
        frameNs.push_back(std::chrono::duration<double, std::nano>(framed - start).count() / kFrames);
        copyNs.push_back(std::chrono::duration<double, std::nano>(copied - framed).count() / kFrames);
    }
    const long allocations = heapAllocations.load() - allocationsBefore;
    // Example: a median frame of 6200 ns and a median restore of 1800 ns give (6200 − 1800) / 1000
    // = 4.4 us, which meets the 5 us target.
    const double us = (Median(frameNs) - Median(copyNs)) / 1000.0;
    PrintFigure("busy play frame, the game's own cost (no-op kit face)", us, "us", "<= 5 us", us <= 5.0);
    // Divided over every timed frame: 31 rounds × 20000 = 620000 frames.
    const double perFrame = static_cast<double>(allocations) / (kRounds * kFrames);
    PrintFigure("heap allocations per busy play frame (no-op kit face)", perFrame, "", "0", allocations == 0);
    UseKit(nullptr);
}

// Random held keys through every state for a long while, as the soak plays.
void AllocationsInSteadyPlay()
{
    QuietKit quiet;
    UseKit(&quiet);
    FillTablesForQuietKit();
    auto game = std::make_unique<CGame>();
    game->fontMedium = 1;
    game->state = kStateTitle;
    // A fixed seed makes every run press the same keys in the same order. upTo(most) draws from 0
    // to most, inclusive.
    std::mt19937 chance(7);
    auto upTo = [&](int most) { return std::uniform_int_distribution<int>(0, most)(chance); };

    constexpr long kFrames = 300000;
    long framesIn[4] = {};
    int stretchLeft = 0;
    const long before = heapAllocations.load();
    for (long frame = 0; frame < kFrames; ++frame) {
        // At the start of each stretch of 0 to 90 frames, new held keys are drawn. Left and right
        // are each held half the time, start a quarter of the time (upTo(3) == 0), and V one time
        // in sixteen.
        if (stretchLeft-- <= 0) {
            stretchLeft = upTo(90);
            quiet.pad = (upTo(1) ? kPadLeft : 0) | (upTo(1) ? kPadRight : 0) | (upTo(3) == 0 ? kPadStart : 0);
            quiet.keys = upTo(15) == 0 ? std::uint64_t{1} << kScanV : 0;
        }
        // Fire is drawn again every frame, half the time down, so it is tapped rather than held
        // through a whole stretch.
        quiet.pad = (quiet.pad & ~kPadFire) | (upTo(1) ? kPadFire : 0);
        game->RunFrame();
        // The game's state indexes the four counters, one for each state.
        ++framesIn[game->state];
    }
    const long allocations = heapAllocations.load() - before;
    char what[128];
    std::snprintf(what, sizeof what, "heap allocations per frame, %ldk frames of all four states", kFrames / 1000);
    PrintFigure(what, static_cast<double>(allocations) / kFrames, "", "0", allocations == 0);
    // A low count would come from states that were never reached, so the figure is marked when
    // there were no frames of play or of a miss.
    if (framesIn[kStatePlay] == 0 || framesIn[kStateMiss] == 0)
        std::printf("    (only %ld play and %ld miss frames: the states were not all reached)\n", framesIn[kStatePlay],
                    framesIn[kStateMiss]);
    UseKit(nullptr);
}

// --- the SDL face against SDL itself -------------------------------------

// Remembers the images a frame draws, to send the same straight to SDL.
class DrawRecorder final : public ForwardingKit {
public:
    using ForwardingKit::ForwardingKit;
    // The source rectangle on the sheet and the destination on screen. Both have the probed width
    // and height, so no draw is scaled.
    struct Draw {
        int image;
        SDL_Rect from, to;
    };
    std::vector<Draw> draws;
    // Records only the images that ProbeImageRect resolves. It then forwards the draw, so the
    // frame is still drawn as usual.
    int DrawImage(int x, int y, int image, int transparent) override
    {
        ProbedRect rect{};
        if (ProbeImageRect(inner_, image, rect))
            draws.push_back({image, {rect.x, rect.y, rect.width, rect.height}, {x, y, rect.width, rect.height}});
        return inner_.DrawImage(x, y, image, transparent);
    }
};

// Tries window IDs 0 to 63. SDL_GetWindowFromID gives null for an unused ID, and the first window
// whose title matches gives its renderer.
SDL_Renderer* RendererOfWindowTitled(const char* title)
{
    for (Uint32 id = 0; id < 64; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window != nullptr && std::strcmp(SDL_GetWindowTitle(window), title) == 0) return SDL_GetRenderer(window);
    }
    return nullptr;
}

// The sheet as the SDL face makes it: pure black see-through, all else opaque.
bool SheetArgb(SheetPixels& sheet)
{
    // Each RGB triple becomes one ARGB pixel. Example: (0, 0, 0) becomes 0, fully transparent, and
    // (255, 128, 0) becomes 0xffff8000.
    const Resource* resource = FindResource(101, "PNG");
    PngImage png;
    if (resource == nullptr || !DecodePng(resource->bytes, resource->size, png)) return false;
    sheet.width = png.width;
    sheet.height = png.height;
    sheet.argb.resize(static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height));
    for (std::size_t i = 0; i < sheet.argb.size(); ++i) {
        const Uint32 r = png.rgb[3 * i], g = png.rgb[3 * i + 1], b = png.rgb[3 * i + 2];
        sheet.argb[i] = (r | g | b) == 0 ? 0u : 0xff000000u | r << 16 | g << 8 | b;
    }
    return true;
}

// A static texture whose pitch is width × 4 bytes for 32-bit pixels. Blending lets the zero-alpha
// black pixels show through. The caller destroys the texture.
SDL_Texture* SheetTexture(SDL_Renderer* renderer)
{
    SheetPixels sheet;
    if (!SheetArgb(sheet)) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, sheet.width, sheet.height);
    if (texture == nullptr) return nullptr;
    SDL_UpdateTexture(texture, nullptr, sheet.argb.data(), sheet.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// The six sounds and the sheet's pixels, what the game's copies and bare SDL read.
bool MakeFloorInputs(const std::string& folder)
{
    // The sound maker and the folder are each wrapped in single quotes, so a path with spaces
    // stays one argument. The && chain stops at the first step that fails, and nothing is written
    // after a failure.
    const std::string command = std::string("'") + MAKE_SOUNDS + "' '" + folder + "' >/dev/null";
    SheetPixels sheet;
    return std::system(command.c_str()) == 0 && SheetArgb(sheet) && WriteSheetPixels(folder + "/sheet.argb", sheet);
}

std::string MakeSoundFolder()
{
    // mkdtemp overwrites the XXXXXX in place inside the string's own buffer. An empty result
    // stands for failure, and main checks for it.
    std::string pattern = (std::filesystem::temp_directory_path() / "zorblats-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || !MakeFloorInputs(pattern)) return {};
    return pattern;
}

void SdlFaceAgainstSdl(const std::string& soundFolder)
{
    const char* what = "SDL face frame / same draws straight to SDL";
    // Presents that wait for no retrace, so that a present costs only its drawing.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // The face is started and the game loaded with the sound folder as the working directory. home
    // is restored on each path after Load, whether it succeeds or fails.
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(soundFolder);
    const std::unique_ptr<KitFace> sdl = MakeSdlKit();
    UseKit(sdl.get());
    SetWindowTitle(kBenchCaption);
    // 640×448 at 32 bits, in the mode ChangeWindowMode(1) sets.
    SetScreenMode(640, 448, 32, 60);
    ChangeWindowMode(1);
    if (KitInit() != 0) {
        std::filesystem::current_path(home);
        UseKit(nullptr);
        PrintSkipped(what, "the SDL face did not start (no display?)");
        return;
    }
    auto game = std::make_unique<CGame>();
    SelectDrawTarget(kBackScreen);
    game->fontMedium = CreateFontToHandle("メイリオ", 24, 9, 2, -1, -1, 0, -1);
    // The quiet-kit figures may have filled soundList with their own handles, so it is emptied
    // before Load fills it with the face's handles.
    soundList.clear();
    // Load reports a failure by throwing an int.
    try {
        game->Load();
    } catch (int) {
        std::filesystem::current_path(home);
        KitEnd();
        UseKit(nullptr);
        PrintSkipped(what, "the game did not load");
        return;
    }
    std::filesystem::current_path(home);
    SetUpBusyPlay(*game);
    const CGame busy = *game;

    // A single frame of play is drawn through the recorder to capture its list of draws. The SDL
    // face is then put back for the timed rounds.
    DrawRecorder recorder(*sdl);
    UseKit(&recorder);
    ClearScreen();
    game->UpdatePlay();
    UseKit(sdl.get());
    const std::vector<DrawRecorder::Draw> draws = recorder.draws;

    // The face's renderer is found through the window it opened under kBenchCaption.
    SDL_Renderer* faceRenderer = RendererOfWindowTitled(kBenchCaption);
    SDL_RendererInfo info{};
    if (faceRenderer != nullptr) SDL_GetRendererInfo(faceRenderer, &info);
    // The floor draws on the face's own renderer, from a texture of its own: the same window and driver.
    SDL_Renderer* floorRenderer = faceRenderer;
    SDL_Texture* sheet = floorRenderer != nullptr ? SheetTexture(floorRenderer) : nullptr;
    if (faceRenderer == nullptr || sheet == nullptr) {
        PrintSkipped(what, std::string("no renderer to draw on: ") + SDL_GetError());
    } else {

        // Rounds of each in turn, so that both meet the same machine.
        constexpr int kRounds = 15;
        constexpr int kFrames = 200;
        std::vector<double> faceDraw, floorDraw, faceWhole, floorWhole, kitDraw, gameOnly;
        for (auto* list : {&faceDraw, &floorDraw, &faceWhole, &floorWhole, &kitDraw, &gameOnly}) list->reserve(kRounds);
        QuietKit quiet;
        quiet.pad = kBusyPad;
        long faceAllocations = 0;
        // Round 0 warms every path and is not recorded. Each round then runs, in turn, the face
        // frame, the same draws straight to SDL, the same images through the kit alone, and the
        // game's logic on the quiet kit.
        for (int round = 0; round < kRounds + 1; ++round) {
            double drawNs = 0, wholeNs = 0;
            const long before = heapAllocations.load();
            for (int i = 0; i < kFrames; ++i) {
                *game = busy;
                const auto start = Clock::now();
                ClearScreen();
                game->UpdatePlay();
                const auto drawn = Clock::now();
                SDL_RenderPresent(faceRenderer);
                const auto shown = Clock::now();
                drawNs += std::chrono::duration<double, std::nano>(drawn - start).count();
                wholeNs += std::chrono::duration<double, std::nano>(shown - start).count();
            }
            // Only the face loop is counted, over the 15 recorded rounds: 15 × 200 = 3000 frames.
            if (round > 0) faceAllocations += heapAllocations.load() - before;
            if (round > 0) faceDraw.push_back(drawNs / kFrames);
            if (round > 0) faceWhole.push_back(wholeNs / kFrames);

            drawNs = wholeNs = 0;
            for (int i = 0; i < kFrames; ++i) {
                *game = busy;  // as the face's frames do, untimed
                Touch(game.get());
                const auto start = Clock::now();
                SDL_SetRenderDrawColor(floorRenderer, 0, 0, 0, 255);
                SDL_RenderClear(floorRenderer);
                for (const DrawRecorder::Draw& draw : draws) SDL_RenderCopy(floorRenderer, sheet, &draw.from, &draw.to);
                const auto drawn = Clock::now();
                SDL_RenderPresent(floorRenderer);
                const auto shown = Clock::now();
                drawNs += std::chrono::duration<double, std::nano>(drawn - start).count();
                wholeNs += std::chrono::duration<double, std::nano>(shown - start).count();
            }
            if (round > 0) floorDraw.push_back(drawNs / kFrames);
            if (round > 0) floorWhole.push_back(wholeNs / kFrames);

            // The same images through the kit's operations, without the game's logic between them.
            drawNs = 0;
            // The present is kept outside the timed span, so this loop times only the kit's calls.
            for (int i = 0; i < kFrames; ++i) {
                const auto start = Clock::now();
                ClearScreen();
                for (const DrawRecorder::Draw& draw : draws) DrawImage(draw.to.x, draw.to.y, draw.image, 1);
                drawNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
                SDL_RenderPresent(faceRenderer);
            }
            if (round > 0) kitDraw.push_back(drawNs / kFrames);

            // The game's own logic of the same frame, on a kit face that draws nothing.
            UseKit(&quiet);
            drawNs = 0;
            for (int i = 0; i < kFrames; ++i) {
                *game = busy;
                const auto start = Clock::now();
                ClearScreen();
                game->UpdatePlay();
                drawNs += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
            }
            UseKit(sdl.get());
            if (round > 0) gameOnly.push_back(drawNs / kFrames);
        }
        std::printf("    (%zu images a frame; renderer %s, %s)\n", draws.size(), info.name, SDL_GetCurrentVideoDriver());
        // Example: face 120 us, game logic 20 us and floor 95 us give (120 − 20) / 95 ≈ 1.05.
        const double drawRatio = (Median(faceDraw) - Median(gameOnly)) / Median(floorDraw);
        const double wholeRatio = Median(faceWhole) / Median(floorWhole);
        PrintFigure("busy play frame through the SDL face, no present", Median(faceDraw) / 1000, "us", "", true);
        PrintFigure("  of which the game's own logic (no-op kit face)", Median(gameOnly) / 1000, "us", "", true);
        PrintFigure("the same draws straight to SDL, no present", Median(floorDraw) / 1000, "us", "", true);
        // Only queued commands are timed here, some 35 ns a draw: it shows the kit's few ns a call.
        PrintFigure("  ratio, drawing only (the game's logic taken out)", drawRatio, "", "", true);
        PrintFigure("  ratio, the same images through the kit's operations alone", Median(kitDraw) / Median(floorDraw),
                    "", "", true);
        PrintFigure("busy play frame through the SDL face with the present", Median(faceWhole) / 1000, "us", "",
                    true);
        PrintFigure("the same straight to SDL with the present", Median(floorWhole) / 1000, "us", "", true);
        PrintFigure("  ratio, whole frame without vsync", wholeRatio, "", "<= 1.1", wholeRatio <= 1.1);
        const double perFrame = static_cast<double>(faceAllocations) / (kRounds * kFrames);
        PrintFigure("heap allocations per busy play frame (SDL face, C++ only)", perFrame, "", "0", faceAllocations == 0);
    }
    // The hint is reset after the face ends, so later groups start SDL with its default vsync.
    if (sheet != nullptr) SDL_DestroyTexture(sheet);
    KitEnd();
    UseKit(nullptr);
    SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
}

// --- copies of the bench running the real game, beside bare SDL -----------

// The SDL face as the program has it, timing each present and ending the run
// after a number of them (or, in play, of measured frames of play). Its pad
// moves the game on: S on every screen but play, and in play it taps fire
// and walks the cannon to and fro.
class PresentTimer final : public ForwardingKit {
public:
    // The vectors are reserved up front, one beyond the presents expected, so that recording
    // during the timed frames does not grow them. marks gets 32, the same as Mark's limit.
    PresentTimer(KitFace& inner, const CGame& game, std::size_t presents) : ForwardingKit(inner), game_(game), wanted_(presents)
    {
        presentedAt.reserve(presents + 1);
        marks.reserve(32);
        presentTook.reserve(presents + 1);
        sleeps.reserve(presents + 1);
    }
    // The monotonic ns at the end of each present. presentTook holds how long each present took.
    std::vector<std::int64_t> presentedAt;
    std::vector<std::int64_t> presentTook;
    std::vector<std::pair<int, std::int64_t>> sleeps;  // asked, taken
    int refreshRate = 0;
    std::string audioDriver = "-";
    std::int64_t startCpuUs = 0;

    // Where the start goes: the moment each step of it ends.
    std::vector<std::pair<std::string, std::int64_t>> marks;

    // In play: the CPU and wall time of frames of play after the first few,
    // each counted from the previous present; the run ends after so many.
    int playFramesWanted = 0;
    int playFrames = 0;
    std::int64_t playCpuUs = 0, playWallNs = 0;
    // The frames of play as SDL sees them, when recording.
    bool recording = false;
    std::vector<LoggedFrame> log;

    // Every copy takes the bench caption whatever the game asks for. The title call opens the log
    // of the start as its "main" step.
    int SetWindowTitle(const char*) override
    {
        Mark("main");
        return inner_.SetWindowTitle(kBenchCaption);
    }
    // After a successful start, the refresh rate and the audio driver are kept so they can be
    // written to the results. The floor later runs on the same audio driver.
    int KitInit() override
    {
        const int started = inner_.KitInit();
        Mark("kit");
        SDL_DisplayMode mode{};
        if (started == 0 && SDL_GetCurrentDisplayMode(0, &mode) == 0) refreshRate = mode.refresh_rate;
        if (started == 0 && SDL_GetCurrentAudioDriver() != nullptr) audioDriver = SDL_GetCurrentAudioDriver();
        return started;
    }
    int CreateFontToHandle(const char* face, int size, int thickness, int fontType) override
    {
        const int font = inner_.CreateFontToHandle(face, size, thickness, fontType);
        Mark("font");
        return font;
    }
    // This mark, placed before the sheet loads, closes the stretch since the font step under the
    // name "highscore".
    int LoadImageFromResource(int resourceId, const char* resourceType) override
    {
        Mark("highscore");
        const int sheet = inner_.LoadImageFromResource(resourceId, resourceType);
        return sheet;
    }
    int LoadSoundMemBase(const char* fileName, int playbackBuffers) override
    {
        // The first sound load closes the sheet's stretch. That sound's own mark then replaces
        // "highscore" at the back, so later sounds do not add another sheet mark.
        if (marks.back().first == "highscore") Mark("sheet");
        const int sound = inner_.LoadSoundMemBase(fileName, playbackBuffers);
        Mark(fileName);
        return sound;
    }
    // The state is sampled when the frame begins, so the frame's draws, sounds and present all
    // belong to that state even if the frame changes it. A recorded frame of play starts a new log
    // entry here.
    int ClearScreen() override
    {
        frameState_ = game_.state;
        if (recording && frameState_ == kStatePlay) log.emplace_back();
        return inner_.ClearScreen();
    }
    // The draw goes into the newest entry, the frame begun by the latest ClearScreen, with
    // transparent reduced to 0 or 1.
    int DrawImage(int x, int y, int image, int transparent) override
    {
        ProbedRect rect{};
        if (recording && frameState_ == kStatePlay && ProbeImageRect(inner_, image, rect))
            log.back().draws.push_back({rect.x, rect.y, rect.width, rect.height, x, y, transparent != 0 ? 1 : 0});
        return inner_.DrawImage(x, y, image, transparent);
    }
    // Sounds are buffered until the present and then attached to that frame. A stop is logged as
    // the sound with playType 0.
    int StartSound(int sound, int playType, int fromStart) override
    {
        if (recording) pendingSounds_.push_back({sound, playType});
        return inner_.StartSound(sound, playType, fromStart);
    }
    int StopSound(int sound) override
    {
        if (recording) pendingSounds_.push_back({sound, 0});
        return inner_.StopSound(sound);
    }
    // The first present gets two marks, frame_drawn before it and presented after it. The CPU time
    // at the first present is kept as the cost of the start.
    int PresentScreen() override
    {
        const std::int64_t asked = MonotonicNs();
        if (presentedAt.empty()) Mark("frame_drawn");
        const int shown = inner_.PresentScreen();
        presentedAt.push_back(MonotonicNs());
        presentTook.push_back(presentedAt.back() - asked);
        if (presentedAt.size() == 1) {
            Mark("presented");
            startCpuUs = CpuUs();
        }
        CountPlay();
        return shown;
    }
    // Keeps the milliseconds asked for and the ns actually slept, so Pacing can measure the
    // overrun.
    void Sleep(int milliseconds) override
    {
        const std::int64_t asked = MonotonicNs();
        inner_.Sleep(milliseconds);
        sleeps.push_back({milliseconds, MonotonicNs() - asked});
    }
    // Returning −1 ends the run. In play the run ends after playFramesWanted counted frames;
    // otherwise it ends after wanted_ presents. wanted_ is a ceiling in every mode.
    int PumpMessages() override
    {
        const bool done = playFramesWanted > 0 ? playFrames >= playFramesWanted : presentedAt.size() >= wanted_;
        return done || presentedAt.size() >= wanted_ ? -1 : inner_.PumpMessages();
    }
    // frame is the number of presents so far. Outside play, start is held for 10 frames in every
    // 20, frames 10 to 19 for example. In play, fire is down for 6 frames in every 12, and the
    // direction flips every 90 frames: right for frames 0 to 89, then left.
    int ReadPadState(int inputs) override
    {
        const std::size_t frame = presentedAt.size();
        int pad = inner_.ReadPadState(inputs);
        if (game_.state != kStatePlay) return pad | (frame / 10 % 2 != 0 ? kPadStart : 0);
        return pad | (frame / 6 % 2 != 0 ? kPadFire : 0) | (frame / 90 % 2 != 0 ? kPadLeft : kPadRight);
    }

private:
    static constexpr int kWarmUpFrames = 60;

    // Capped at 32 marks, the reserved size.
    void Mark(const std::string& step)
    {
        if (marks.size() < 32) marks.emplace_back(step, MonotonicNs());
    }
    // A frame of play counts from the end of the previous present, also of play, to the end of its own.
    void CountPlay()
    {
        const std::int64_t cpu = CpuUs();
        const std::int64_t now = presentedAt.back();
        // Only a present that ends a frame of play right after another frame of play counts, so
        // the interval measured always lies within play.
        if (frameState_ == kStatePlay && previousState_ == kStatePlay) {
            // When counting starts, at the 60th such frame, it creates kPlayCountingFile in the
            // working folder. PlayCpuAgainstFloor removes the file before each run.
            if (++playSeen_ == kWarmUpFrames) std::ofstream(kPlayCountingFile).put('\n');
            if (playSeen_ > kWarmUpFrames && playFrames < playFramesWanted) {
                playCpuUs += cpu - previousCpuUs_;
                // The wall time runs from the previous present to this one. CPU time is the change
                // since the previous present, for all threads.
                playWallNs += now - presentedAt[presentedAt.size() - 2];
                ++playFrames;
            }
        }
        if (recording && frameState_ == kStatePlay) {
            log.back().sounds = pendingSounds_;
            pendingSounds_.clear();
        }
        // Both are kept for the next present, whatever this frame's state was.
        previousState_ = frameState_;
        previousCpuUs_ = cpu;
    }

    const CGame& game_;
    std::size_t wanted_;
    int frameState_ = -1;
    int previousState_ = -1;
    std::int64_t previousCpuUs_ = 0;
    int playSeen_ = 0;
    std::vector<LoggedSound> pendingSounds_;
};

// argv[2] is the mode, argv[3] the folder, and argv[4] the frame count, which is 1 if absent. The
// present ceiling is 4000 in play, the frame count in pacing, and one present otherwise. The
// return codes are 2 when the folder cannot be entered and 3 when the play log cannot be written.
// Otherwise the game's own Run status is returned.
int RunChild(int argc, char** argv)
{
    const std::string mode = argv[2];
    if (chdir(argv[3]) != 0) return 2;
    const std::size_t frames = argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 1;
    const std::unique_ptr<KitFace> sdl = MakeSdlKit();
    const auto game = std::make_unique<CGame>();
    // In play the run ends after so many frames of play, or these many presents, whichever comes first.
    constexpr std::size_t kMostPresents = 4000;
    PresentTimer timer(*sdl, *game, mode == "play" ? kMostPresents : mode == "pacing" ? frames : 1);
    if (mode == "play") {
        timer.playFramesWanted = static_cast<int>(frames);
        timer.recording = argc > 5 && std::strcmp(argv[5], "record") == 0;
        if (timer.recording) timer.log.reserve(frames + 64);
    }
    UseKit(&timer);
    const int status = game->Run();
    UseKit(nullptr);
    if (timer.recording && !WritePlayLog("play.log", timer.log)) return 3;
    // One key and its values a line, the form Collect reads back. Presents, sleeps and marks
    // repeat their keys.
    std::ofstream out("results.txt");
    out << "status " << status << "\nrefresh " << timer.refreshRate << "\npeak_mb " << PeakResidentMb("/proc/self/status")
        << "\naudio " << timer.audioDriver << "\nstart_cpu_us " << timer.startCpuUs << "\nplay_cpu_us "
        << timer.playCpuUs << "\nplay_wall_ns " << timer.playWallNs << "\nplay_frames " << timer.playFrames << "\n";
    if (!timer.presentedAt.empty()) out << "first_present " << timer.presentedAt.front() << "\n";
    for (std::size_t i = 0; i < timer.presentedAt.size(); ++i)
        out << "present " << timer.presentedAt[i] << " " << timer.presentTook[i] << "\n";
    for (const auto& [asked, taken] : timer.sleeps) out << "sleep " << asked << " " << taken << "\n";
    for (const auto& [step, at] : timer.marks) out << "mark " << step << " " << at << "\n";
    return status;
}

// What Collect reads back from a copy's results. It starts at status −1, so a run that left
// nothing reads as failed.
struct ChildRun {
    int status = -1;
    int refresh = 0;
    double peakMb = 0;
    std::string audio = "-";
    std::int64_t startedAt = 0;
    std::int64_t firstPresent = 0;
    std::int64_t startCpuUs = 0;
    std::int64_t playCpuUs = 0, playWallNs = 0;
    int playFrames = 0;
    std::vector<std::int64_t> presents;
    std::vector<std::int64_t> presentTook;
    std::vector<std::pair<int, std::int64_t>> sleeps;
    std::vector<std::pair<std::string, std::int64_t>> marks;

    bool Started() const { return status == 0 && firstPresent > 0; }
    // Both times come from MonotonicNs, startedAt in this process and firstPresent in the child.
    // Example: spawned at 1.000e9 ns with its first present at 1.250e9 ns gives 250 ms.
    double StartMs() const { return static_cast<double>(firstPresent - startedAt) / 1e6; }
    double PlayCpuUsPerFrame() const { return playFrames > 0 ? static_cast<double>(playCpuUs) / playFrames : 0; }
};

struct Spawned {
    pid_t pid = 0;
    std::int64_t startedAt = 0;
    std::string results;
};

// display: where the program shows its window, if not on the bench's own display.
Spawned Spawn(const std::vector<std::string>& command, const std::string& results, const std::string& display = "")
{
    // The old results file is removed first, so a run that writes none cannot be read from a stale
    // one.
    Spawned spawned;
    spawned.results = results;
    std::filesystem::remove(results);
    std::vector<char*> args;
    for (const std::string& arg : command) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The environment is copied as it is. When display is given, its DISPLAY entry is left out and
    // the given one is added.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (display.empty() || std::strncmp(*variable, "DISPLAY=", 8) != 0) variables.emplace_back(*variable);
    if (!display.empty()) variables.push_back("DISPLAY=" + display);
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    spawned.startedAt = MonotonicNs();
    // posix_spawn does not search PATH, so command[0] must be a path. A pid of 0 marks the
    // failure, and Collect then returns status −1.
    if (posix_spawn(&spawned.pid, args[0], nullptr, nullptr, args.data(), environment.data()) != 0) spawned.pid = 0;
    return spawned;
}

// Waits for the program and reads the results it left. One that runs far
// too long is asked to end (SDL makes SIGTERM a request to quit).
ChildRun Collect(const Spawned& spawned)
{
    ChildRun run;
    run.startedAt = spawned.startedAt;
    // A spawn that failed is returned at once with its default status of −1.
    if (spawned.pid == 0) return run;
    constexpr std::int64_t kLongestRunNs = 180'000'000'000;
    int status = 0;
    // Polls every 10 ms. After 180 s the child is sent SIGTERM and then waited for until it ends.
    while (waitpid(spawned.pid, &status, WNOHANG) == 0) {
        if (MonotonicNs() - spawned.startedAt > kLongestRunNs) {
            kill(spawned.pid, SIGTERM);
            waitpid(spawned.pid, &status, 0);
            break;
        }
        usleep(10000);
    }
    std::ifstream in(spawned.results);
    std::string key;
    // Keys are read in any order. A missing file leaves every field at its default.
    while (in >> key) {
        if (key == "status") in >> run.status;
        else if (key == "refresh") in >> run.refresh;
        else if (key == "peak_mb") in >> run.peakMb;
        else if (key == "audio") in >> run.audio;
        else if (key == "first_present") in >> run.firstPresent;
        else if (key == "start_cpu_us") in >> run.startCpuUs;
        else if (key == "play_cpu_us") in >> run.playCpuUs;
        else if (key == "play_wall_ns") in >> run.playWallNs;
        else if (key == "play_frames") in >> run.playFrames;
        else if (key == "present") {
            std::int64_t at = 0, took = 0;
            in >> at >> took;
            run.presents.push_back(at);
            run.presentTook.push_back(took);
        } else if (key == "mark") {
            run.marks.emplace_back();
            in >> run.marks.back().first >> run.marks.back().second;
        } else if (key == "sleep") {
            int asked = 0;
            std::int64_t taken = 0;
            in >> asked >> taken;
            run.sleeps.push_back({asked, taken});
        }
    }
    // A child that did not exit normally with code 0, including one ended by a signal, reads as
    // status −1 whatever its file says.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.status = -1;
    return run;
}

Spawned SpawnCopy(const std::string& self, const std::string& mode, const std::string& folder, int frames,
                  const char* extra = nullptr, const std::string& display = "")
{
    // The frame count is always passed. extra, such as "record", follows it.
    std::vector<std::string> command = {self, "--child", mode, folder, std::to_string(frames)};
    if (extra != nullptr) command.emplace_back(extra);
    return Spawn(command, folder + "/results.txt", display);
}

// Bare SDL doing the same, on the audio driver the game's copy ended on.
Spawned SpawnFloor(const std::string& mode, const std::string& folder, const std::string& audio, int frames,
                   const std::string& display = "")
{
    // The floor writes floor-results.txt in the same folder as the copy, so a copy and the floor
    // can share one folder at the same time.
    return Spawn({ZORBLATS_FLOOR, mode, folder, audio, std::to_string(frames)}, folder + "/floor-results.txt",
                 display);
}

// An X server of its own for bare SDL running beside the game: on one server
// without a window manager SDL hands the focus to each new window, and the
// game without it stands still.
class SecondDisplay {
public:
    // Starts Xvfb with -displayfd pointing at the pipe's write end, so it writes the number of the
    // display it chose. stderr goes to /dev/null. The child closes the read end. The parent closes
    // the write end, then reads until the pipe gives no more or 15 bytes have arrived.
    SecondDisplay()
    {
        int ready[2];
        if (pipe(ready) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        const std::string fd = std::to_string(ready[1]);
        char* args[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>(fd.c_str()),
                        const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1024x768x24"),
                        const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
        const std::string quiet = "/dev/null";
        posix_spawn_file_actions_addopen(&actions, 2, quiet.c_str(), O_WRONLY, 0);
        if (posix_spawnp(&server_, "Xvfb", &actions, nullptr, args, environ) != 0) server_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        char number[16] = {};
        std::size_t got = 0;
        ssize_t n;
        while (server_ != 0 && got < sizeof number - 1 && (n = read(ready[0], number + got, sizeof number - 1 - got)) > 0)
            got += static_cast<std::size_t>(n);
        close(ready[0]);
        // Example: "3" followed by a newline gives the name ":3". Without a leading digit the name
        // stays empty.
        if (got > 0 && number[0] >= '0' && number[0] <= '9') name_ = ":" + std::to_string(std::atoi(number));
    }
    // Ends the server this object started and reaps it. The destructor does nothing when no server
    // started.
    ~SecondDisplay()
    {
        if (server_ == 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
    SecondDisplay(const SecondDisplay&) = delete;
    SecondDisplay& operator=(const SecondDisplay&) = delete;
    // Empty when no server could start.
    const std::string& Name() const { return name_; }

private:
    pid_t server_ = 0;
    std::string name_;
};

ChildRun RunCopy(const std::string& self, const std::string& mode, const std::string& folder, int frames,
                 const char* extra = nullptr)
{
    return Collect(SpawnCopy(self, mode, folder, frames, extra));
}

// Median of the ratios of pairs run one after the other, so that each pair meets the same machine.
double MedianRatio(const std::vector<double>& over, const std::vector<double>& under)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < over.size() && i < under.size(); ++i)
        if (under[i] > 0) ratios.push_back(over[i] / under[i]);
    return Median(ratios);
}

void StartToFirstFrame(const std::string& self, const std::string& folder)
{
    const char* what = "start to the first presented frame (generated sounds)";
    std::vector<double> ms, floorMs, cpuMs, floorCpuMs;
    std::vector<std::string> steps;
    std::vector<std::vector<double>> stepMs;
    // A first pair, not counted, so that both meet warm file caches.
    constexpr int kRuns = 11;
    for (int i = 0; i <= kRuns; ++i) {
        const ChildRun run = RunCopy(self, "startup", folder, 1);
        if (!run.Started()) {
            PrintSkipped(what, "the game did not start (status " + std::to_string(run.status) + ")");
            return;
        }
        const ChildRun bare = Collect(SpawnFloor("start", folder, run.audio, 0));
        if (!bare.Started()) {
            PrintSkipped(what, "bare SDL did not start (status " + std::to_string(bare.status) + ")");
            return;
        }
        // Pair 0 is run and checked but not kept.
        if (i == 0) continue;
        ms.push_back(run.StartMs());
        floorMs.push_back(bare.StartMs());
        cpuMs.push_back(static_cast<double>(run.startCpuUs) / 1000);
        floorCpuMs.push_back(static_cast<double>(bare.startCpuUs) / 1000);
        // Each step counts from the end of the one before it. The first step counts from the
        // parent's spawn time.
        std::int64_t previous = run.startedAt;
        for (std::size_t k = 0; k < run.marks.size(); ++k) {
            // A step's name is taken from the first run that reaches that many marks.
            if (k >= steps.size()) steps.push_back(run.marks[k].first), stepMs.emplace_back();
            stepMs[k].push_back(static_cast<double>(run.marks[k].second - previous) / 1e6);
            previous = run.marks[k].second;
        }
    }
    std::printf("    (median ms to each step's end from the last: ");
    for (std::size_t k = 0; k < steps.size(); ++k)
        std::printf("%s%s %.1f", k > 0 ? ", " : "", steps[k].c_str(), Median(stepMs[k]));
    std::printf(")\n");
    PrintFigure(what, Median(ms), "ms", "", true);
    PrintFigure("  bare SDL: window, renderer, audio, six sounds, one present", Median(floorMs), "ms", "", true);
    const double ratio = MedianRatio(ms, floorMs);
    PrintFigure("  ratio, start / bare SDL's", ratio, "", "<= 1.2", ratio <= 1.2);
    PrintFigure("  CPU time to the first present, all threads", Median(cpuMs), "ms", "", true);
    PrintFigure("  bare SDL's", Median(floorCpuMs), "ms", "", true);
    PrintFigure("  ratio, CPU time / bare SDL's", MedianRatio(cpuMs, floorCpuMs), "", "", true);
}

// The CPU time of frames of play, all the program's threads: the real game
// played by its pad against bare SDL playing back the same frames.
void PlayCpuAgainstFloor(const std::string& self, const std::string& folder)
{
    // One recorded run first makes play.log and fixes the audio driver, and the floor uses both.
    // Six timed runs follow, each with the game and the floor side by side.
    const char* what = "play: CPU time a frame (all threads)";
    constexpr int kFrames = 600;  // ten seconds a run
    constexpr int kRuns = 6;
    const ChildRun recorded = RunCopy(self, "play", folder, kFrames, "record");
    if (recorded.status != 0 || recorded.playFrames < kFrames) {
        PrintSkipped(what, "the game did not play (status " + std::to_string(recorded.status) + ")");
        return;
    }
    const SecondDisplay display;
    if (display.Name().empty()) {
        PrintSkipped(what, "no second X server (Xvfb) for bare SDL");
        return;
    }
    std::vector<double> gameUs, floorUs, gameFps, floorFps;
    // Side by side on one core, so that both meet the same load: bare SDL
    // draws on until the game's counting begins. Each takes a few per cent of it.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    cpu_set_t one;
    CPU_ZERO(&one);
    // The highest-numbered CPU this process may use becomes the one core.
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &one);
            break;
        }
    sched_setaffinity(0, sizeof one, &one);  // the copies inherit it
    // Gives back the full set of CPUs on every return from this point.
    struct Unpin {
        cpu_set_t allowed;
        ~Unpin() { sched_setaffinity(0, sizeof allowed, &allowed); }
    } unpin{allowed};
    for (int i = 0; i < kRuns; ++i) {
        std::filesystem::remove(std::filesystem::path(folder) / kPlayCountingFile);
        // The two X servers change places each run: one may cost its clients a little more.
        const char* ownDisplay = std::getenv("DISPLAY");
        const std::string first = ownDisplay != nullptr ? ownDisplay : "";
        // Odd runs swap the servers when DISPLAY is set, so each program meets each server.
        // Without DISPLAY the game's copy keeps the inherited environment.
        const bool swapped = i % 2 != 0 && !first.empty();
        const Spawned game = SpawnCopy(self, "play", folder, kFrames, nullptr, swapped ? display.Name() : "");
        const Spawned floor = SpawnFloor("play", folder, recorded.audio, kFrames, swapped ? first : display.Name());
        const ChildRun run = Collect(game);
        const ChildRun bare = Collect(floor);
        if (run.status != 0 || run.playFrames < kFrames || bare.status != 0 || bare.playFrames < kFrames) {
            PrintSkipped(what, "a run did not finish (status " + std::to_string(run.status) + ", bare SDL " +
                                   std::to_string(bare.status) + ")");
            return;
        }
        gameUs.push_back(run.PlayCpuUsPerFrame());
        floorUs.push_back(bare.PlayCpuUsPerFrame());
        // Frames a second of the counted frames. Example: 600 frames over 10.0e9 ns gives 60 fps.
        gameFps.push_back(kFrames * 1e9 / static_cast<double>(run.playWallNs));
        floorFps.push_back(kFrames * 1e9 / static_cast<double>(bare.playWallNs));
    }
    std::printf("    (%d runs of %d frames each; frames a second: game %.2f, bare SDL %.2f; per run, game/bare:",
                kRuns, kFrames, Median(gameFps), Median(floorFps));
    for (int i = 0; i < kRuns; ++i) std::printf(" %.0f/%.0f", gameUs[static_cast<std::size_t>(i)], floorUs[static_cast<std::size_t>(i)]);
    std::printf(" us)\n");
    PrintFigure(what, Median(gameUs), "us", "", true);
    PrintFigure("  bare SDL, the same draws and sounds", Median(floorUs), "us", "", true);
    const double ratio = MedianRatio(gameUs, floorUs);
    PrintFigure("  ratio, play CPU / bare SDL's", ratio, "", "<= 1.1", ratio <= 1.1);
}

// Three runs of 601 presents each give 600 intervals a run. The median and the 99th percentile are
// taken per run, then the median of the three.
void Pacing(const std::string& self, const std::string& folder)
{
    const char* what = "pacing: interval between presents";
    std::vector<double> medians, p99s, peaks, presentMs, oversleptMs;
    int refresh = 0;
    for (int i = 0; i < 3; ++i) {
        const ChildRun run = RunCopy(self, "pacing", folder, 601);
        if (run.status != 0 || run.presents.size() < 601) {
            PrintSkipped(what, "the game did not run its frames (status " + std::to_string(run.status) + ")");
            return;
        }
        std::vector<double> intervals;
        for (std::size_t k = 1; k < run.presents.size(); ++k)
            intervals.push_back(static_cast<double>(run.presents[k] - run.presents[k - 1]) / 1e6);
        medians.push_back(Median(intervals));
        p99s.push_back(Percentile(intervals, 0.99));
        peaks.push_back(run.peakMb);
        refresh = run.refresh;
        for (const std::int64_t took : run.presentTook) presentMs.push_back(static_cast<double>(took) / 1e6);
        // The overrun of a sleep in ms: the time taken minus the time asked for.
        for (const auto& [asked, taken] : run.sleeps) oversleptMs.push_back(static_cast<double>(taken) / 1e6 - asked);
    }
    // Xvfb has no refresh rate to report, nor a retrace: then the game's own 16 ms rule is all there is.
    const double period = refresh > 0 ? 1000.0 / refresh : 0;
    // Example: at 60 Hz the period is 16.667 ms, which is above 16. With no rate reported, the
    // period is 0 and 16 ms is expected.
    const double expected = std::max(16.0, period);
    char target[64];
    std::printf("    (display refresh %d Hz as SDL reports it, so %.3f ms expected; medians: a present takes %.2f ms, "
                "a sleep overruns by %.2f ms)\n",
                refresh, expected, Median(presentMs), Median(oversleptMs));
    std::snprintf(target, sizeof target, "%.2f +- 0.2 ms", expected);
    PrintFigure("pacing: median interval between presents, 600 frames", Median(medians), "ms", target,
                std::abs(Median(medians) - expected) <= 0.2);
    std::snprintf(target, sizeof target, "<= %.2f ms", expected + 1);
    PrintFigure("pacing: 99th percentile interval", Median(p99s), "ms", target, Median(p99s) <= expected + 1);
    PrintFigure("peak resident memory, the game after 600 frames", Median(peaks), "MB", "<= 64 MB",
                Median(peaks) <= 64);
}

// The real program: a few seconds of title and play, then Esc.
void RealProgramMemory(const std::string& folder)
{
    const char* what = "peak resident memory, the real program, title and play";
    std::vector<double> peaks;
    for (int i = 0; i < 3; ++i) {
        // Each run starts without zorblats0.dat in the folder.
        std::filesystem::remove(std::filesystem::path(folder) / "zorblats0.dat");
        pid_t child = 0;
        char* args[] = {const_cast<char*>(ZORBLATS_PROGRAM), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The program starts with the folder as its working directory.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        const int spawned = posix_spawn(&child, ZORBLATS_PROGRAM, &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            PrintSkipped(what, "cannot start " + std::string(ZORBLATS_PROGRAM));
            return;
        }
        // Waits for a window titled exactly ZORBLATS and focuses it, for at most 10 s. Then it
        // taps s for 0.3 s and lets 7.5 s of the game run.
        const std::string find = "xdotool search --sync --limit 1 --name '^ZORBLATS$' windowfocus --sync >/dev/null 2>&1";
        const bool shown = std::system(("timeout 10 " + find).c_str()) == 0;
        if (shown) {
            std::system("xdotool keydown s; sleep 0.3; xdotool keyup s; sleep 7.5");
        }
        // The peak is read while the program is still running, before Esc ends it.
        const double peak = PeakResidentMb("/proc/" + std::to_string(child) + "/status");
        if (shown) std::system(("timeout 5 " + find + "; xdotool keydown Escape; sleep 0.3; xdotool keyup Escape").c_str());
        int status = 0;
        // Gives the program up to 5 s to end, 50 checks at 100 ms. After that it is sent SIGTERM
        // and reaped.
        for (int tenth = 0; tenth < 50 && waitpid(child, &status, WNOHANG) == 0; ++tenth) usleep(100000);
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGTERM);
            waitpid(child, &status, 0);
        }
        // Checked after the program has ended, so a skipped run leaves no process behind.
        if (!shown || peak < 0) {
            PrintSkipped(what, "no game window (no display, or another copy of ZORBLATS running)");
            return;
        }
        peaks.push_back(peak);
    }
    PrintFigure(what, Median(peaks), "MB", "<= 64 MB", Median(peaks) <= 64);
}

}  // namespace

int main(int argc, char** argv)
{
    // Child and floor-input modes come first, and neither prints figures.
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--floor-inputs") == 0) return MakeFloorInputs(argv[2]) ? 0 : 1;
    // This program's own path, used to spawn its copies.
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    // Run with no arguments, every group is wanted.
    auto wanted = [&](const char* group) {
        if (argc == 1) return true;
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], group) == 0) return true;
        return false;
    };

    if (wanted("game")) {
        GameOwnFrameCost();
        AllocationsInSteadyPlay();
    }
    // The game group needs no sound folder, so the run stops here when nothing else is wanted.
    if (!wanted("sdl") && !wanted("start") && !wanted("play") && !wanted("pacing") && !wanted("memory")) return 0;
    const std::string folder = MakeSoundFolder();
    if (folder.empty()) {
        PrintSkipped("every figure of the SDL face", "cannot make the sounds with " + std::string(MAKE_SOUNDS));
        return 1;
    }
    if (wanted("sdl")) SdlFaceAgainstSdl(folder);
    if (wanted("start")) StartToFirstFrame(self, folder);
    if (wanted("play")) PlayCpuAgainstFloor(self, folder);
    if (wanted("pacing")) Pacing(self, folder);
    if (wanted("memory")) RealProgramMemory(folder);
    // Reached only when the groups have all returned. A failure to make the folder exits earlier
    // with 1.
    std::filesystem::remove_all(folder);
    return 0;
}
