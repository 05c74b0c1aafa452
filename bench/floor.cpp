// The floors the bench holds the real program against: what bare SDL, with
// no kit and no game, costs to do the same. Started by the bench, one
// process a run, beside the program's own runs.
//
//   zorblats_floor start FOLDER AUDIODRIVER
//       video, a 640x448 window, the software renderer, the audio device, the
//       six sounds of FOLDER decoded, one present; then it ends
//   zorblats_floor play FOLDER AUDIODRIVER FRAMES
//       the same, then FOLDER's play log played back a frame each 16 ms, as
//       the game paces: the same draws from the same sheet, the same sounds
//       started and stopped; it counts FRAMES frames from when the game's copy
//       beside it begins to count (or after a while without one)
//
// It writes FOLDER/floor-results.txt: the monotonic time of the first present
// and the process's CPU time then; for play, the CPU and wall time of the
// frames it counted.
#include "bench/floor_inputs.h"
#include "bench/process_clocks.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSoundCount = 6;
constexpr int kChannelsPerSound = 3;
constexpr int kWarmUpFrames = 60;
constexpr int kMostWaitingFrames = 4000;

struct Floor {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Mix_Chunk* sounds[kSoundCount] = {};
};

bool Start(const char* audioDriver, Floor& floor)
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (std::strcmp(audioDriver, "-") != 0) SDL_SetHint(SDL_HINT_AUDIODRIVER, audioDriver);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return false;
    floor.window = SDL_CreateWindow("ZORBLATS-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 448, 0);
    if (floor.window == nullptr) return false;
    floor.renderer = SDL_CreateRenderer(floor.window, -1, SDL_RENDERER_SOFTWARE);
    if (floor.renderer == nullptr) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return false;
    Mix_AllocateChannels(kSoundCount * kChannelsPerSound);
    for (int i = 0; i < kSoundCount; ++i) {
        const std::string name = "zorblats" + std::to_string(i + 1) + ".dat";
        floor.sounds[i] = Mix_LoadWAV(name.c_str());
        if (floor.sounds[i] == nullptr) return false;
    }
    return true;
}

void Present(const Floor& floor)
{
    SDL_SetRenderDrawColor(floor.renderer, 0, 0, 0, 255);
    SDL_RenderClear(floor.renderer);
    SDL_RenderPresent(floor.renderer);
}

void PlaySound(const Floor& floor, const LoggedSound& logged)
{
    if (logged.sound < 1 || logged.sound > kSoundCount) return;
    const int first = (logged.sound - 1) * kChannelsPerSound;
    if (logged.playType == 0) {
        for (int c = first; c < first + kChannelsPerSound; ++c) Mix_HaltChannel(c);
        return;
    }
    int channel = first;
    for (int c = first; c < first + kChannelsPerSound; ++c)
        if (Mix_Playing(c) == 0) {
            channel = c;
            break;
        }
    Mix_PlayChannel(channel, floor.sounds[logged.sound - 1], logged.playType == 3 ? -1 : 0);
}

struct PlayFigures {
    std::int64_t cpuUs = 0, wallNs = 0;
    int frames = 0;
};

// The frames of the log, again from its start if it runs out, paced as the game paces.
bool Play(const Floor& floor, const std::vector<LoggedFrame>& log, int frames, PlayFigures& figures)
{
    SheetPixels pixels;
    if (log.empty() || !ReadSheetPixels("sheet.argb", pixels)) return false;
    SDL_Texture* sheet = SDL_CreateTexture(floor.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           pixels.width, pixels.height);
    if (sheet == nullptr || SDL_UpdateTexture(sheet, nullptr, pixels.argb.data(), pixels.width * 4) != 0) return false;
    int blend = 1;
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);

    const std::int64_t period = 16000000;
    std::int64_t next = MonotonicNs();
    std::int64_t cpuAtStart = 0, wallAtStart = 0;
    int counted = -1;
    for (int k = 0; counted < frames; ++k) {
        const LoggedFrame& frame = log[static_cast<std::size_t>(k) % log.size()];
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        SDL_GetKeyboardState(nullptr);
        for (const LoggedSound& sound : frame.sounds) PlaySound(floor, sound);
        SDL_SetRenderDrawColor(floor.renderer, 0, 0, 0, 255);
        SDL_RenderClear(floor.renderer);
        for (const LoggedDraw& draw : frame.draws) {
            if (draw.blend != blend) {
                SDL_SetTextureBlendMode(sheet, draw.blend != 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                blend = draw.blend;
            }
            const SDL_Rect from{draw.fromX, draw.fromY, draw.width, draw.height};
            const SDL_Rect to{draw.toX, draw.toY, draw.width, draw.height};
            SDL_RenderCopy(floor.renderer, sheet, &from, &to);
        }
        SDL_RenderPresent(floor.renderer);
        if (counted >= 0) {
            ++counted;
        } else if (k >= kWarmUpFrames && (access(kPlayCountingFile, F_OK) == 0 || k >= kMostWaitingFrames)) {
            counted = 0;
            cpuAtStart = CpuUs();
            wallAtStart = MonotonicNs();
        }
        next += period;
        const std::int64_t now = MonotonicNs();
        if (now < next) SDL_Delay(static_cast<Uint32>((next - now) / 1000000));
        else next = now;
    }
    figures.cpuUs = CpuUs() - cpuAtStart;
    figures.wallNs = MonotonicNs() - wallAtStart;
    figures.frames = frames;
    SDL_DestroyTexture(sheet);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return 2;
    const std::string mode = argv[1];
    if (chdir(argv[2]) != 0) return 2;
    std::vector<LoggedFrame> log;
    const int frames = argc > 4 ? std::atoi(argv[4]) : 0;
    if (mode == "play") log = ReadPlayLog("play.log");

    Floor floor;
    if (!Start(argv[3], floor)) {
        std::fprintf(stderr, "zorblats_floor: %s\n", SDL_GetError());
        return 1;
    }
    Present(floor);
    const std::int64_t presentedAt = MonotonicNs();
    const std::int64_t cpuUs = CpuUs();
    PlayFigures figures;
    if (mode == "play" && !Play(floor, log, frames, figures)) return 1;

    std::ofstream out("floor-results.txt");
    out << "status 0\nfirst_present " << presentedAt << "\nstart_cpu_us " << cpuUs << "\nplay_cpu_us "
        << figures.cpuUs << "\nplay_wall_ns " << figures.wallNs << "\nplay_frames " << figures.frames << "\n";
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
