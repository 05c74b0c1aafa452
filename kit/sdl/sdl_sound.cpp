/*
 * Plays sounds through SDL2_mixer. Open brings up the mixer on a real device when one may answer,
 * else on SDL's dummy driver. Load decodes a file and gives the sound its own run of mixer
 * channels, returning a handle counted from 1. Start picks one of those channels and Stop halts
 * them all. startedAt_ and starts_ stamp each channel's latest start so that Start can reuse the
 * oldest, and Close frees the sounds before it closes the mixer.
 */
#include "kit/sdl/sdl_sound.h"

#include "kit/kit.h"
#include "kit/sdl/problem_report.h"
#include "kit/sdl/sound_file.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <unistd.h>

namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
constexpr int kMixSamples = 1024;
constexpr int kMostBuffers = 32;

bool OpenMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // On failure the audio subsystem is quit again, so a later call with the dummy driver starts
    // it afresh.
    if (Mix_OpenAudio(kMixRate, AUDIO_S16SYS, kMixChannels, kMixSamples) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Reads and decodes one sound file; the part of a load that may take long.
bool ReadAndDecode(const char* fileName, DecodedSound& decoded, std::string& why)
{
    try {
        std::vector<std::uint8_t> bytes;
        return ReadSoundFile(fileName, bytes, why) && DecodeSound(bytes, decoded, why);
    } catch (const std::bad_alloc&) {
        why = "out of memory";
        return false;
    }
}

// Whether a sound device could answer at all. Trying where none can costs
// 100 ms of start-up, waiting on SDL's ALSA hot-plug thread.
bool DeviceMayAnswer()
{
    const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // A driver named by hint or a PulseAudio server in the environment is worth trying even
    // without local device files.
    if ((named != nullptr && *named != '\0') || std::getenv("PULSE_SERVER") != nullptr) return true;
    if (access("/dev/snd", F_OK) == 0) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr) return false;
    const std::string folder = runtime;
    return access((folder + "/pulse/native").c_str(), F_OK) == 0 ||
           access((folder + "/pipewire-0").c_str(), F_OK) == 0;
}

}  // namespace

void SdlSounds::Open()
{
    if (open_) return;
    bool onDevice = false;
    {
        QuietStderr quiet;
        // When no device may answer, OpenMixer is never tried on one. Both kinds of failure fall
        // through to the dummy driver.
        onDevice = DeviceMayAnswer() && OpenMixer();
        if (!onDevice) {
            // Overrides SDL_AUDIODRIVER too: whatever was named has just failed.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            open_ = OpenMixer();
        }
    }
    if (onDevice) {
        open_ = true;
        return;
    }
    // Here open_ can only mean the dummy mixer opened, so sounds load but are not heard.
    if (open_)
        ReportProblem("no sound device; playing silent");
    else
        ReportProblem("no sound at all: %s", Mix_GetError());
}

void SdlSounds::Close()
{
    if (!open_) return;
    Mix_HaltChannel(-1);
    sounds_.clear();  // the chunks go before the mixer that plays them
    startedAt_.clear();
    starts_ = 0;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Drops the dummy hint set by Open, so a later Open tries a real device again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    open_ = false;
}

int SdlSounds::Load(const char* fileName, int playbackBuffers)
{
    const char* name = fileName != nullptr ? fileName : "";
    if (!open_) {
        ReportProblem("cannot load the sound %s: there is no mixer", name);
        return -1;
    }
    if (playbackBuffers < 1 || playbackBuffers > kMostBuffers) {
        ReportProblem("cannot load the sound %s with %d playback buffers (1 to %d)", name, playbackBuffers,
                      kMostBuffers);
        return -1;
    }
    std::string why;
    DecodedSound decoded;
    if (!ReadAndDecode(name, decoded, why)) {
        ReportProblem("cannot load the sound %s: %s", name, why.c_str());
        return -1;
    }

    // Channels are handed out in load order, one run per sound. For example, a first sound with 3
    // buffers gets channels 0 to 2 and a second with 2 gets 3 and 4, leaving startedAt_ with 5
    // entries.
    const int first = static_cast<int>(startedAt_.size());
    const int wanted = first + playbackBuffers;
    // Mix_AllocateChannels(-1) only asks for the current count. The mixer is grown only when it is
    // short, and a grow that still ends below wanted fails the load.
    if (Mix_AllocateChannels(-1) < wanted && Mix_AllocateChannels(wanted) < wanted) {
        ReportProblem("cannot load the sound %s: the mixer has no more channels", name);
        return -1;
    }
    try {
        startedAt_.resize(static_cast<std::size_t>(wanted), 0);
        sounds_.push_back({std::move(decoded), first, playbackBuffers, -1});
    } catch (const std::bad_alloc&) {
        ReportProblem("cannot load the sound %s: out of memory", name);
        return -1;
    }
    // The handle is the new size, so the first sound is 1 and Find rejects 0 and negatives.
    return static_cast<int>(sounds_.size());
}

const SdlSounds::Sound* SdlSounds::Find(int sound) const
{
    if (sound < 1 || sound > static_cast<int>(sounds_.size())) return nullptr;
    return &sounds_[static_cast<std::size_t>(sound - 1)];
}

int SdlSounds::Start(int sound, int playType)
{
    if (Find(sound) == nullptr || (playType != kPlayOnce && playType != kPlayLoop)) return -1;
    Sound& chosen = sounds_[static_cast<std::size_t>(sound - 1)];
    // A silent channel of its own, else the one started longest ago.
    int channel = -1;
    // Takes the first idle channel. Failing that, it takes the busy one with the smallest stamp.
    // For example, with channels 3 and 4 both playing and stamped 7 and 2, channel 4 is cut and
    // restarted.
    for (int c = chosen.firstChannel; c < chosen.firstChannel + chosen.channels; ++c) {
        if (Mix_Playing(c) == 0) {
            channel = c;
            break;
        }
        if (channel < 0 || startedAt_[static_cast<std::size_t>(c)] < startedAt_[static_cast<std::size_t>(channel)])
            channel = c;
    }
    // A loop count of -1 makes SDL_mixer repeat the sound until it is halted, and 0 plays it once.
    const int loops = playType == kPlayLoop ? -1 : 0;
    if (Mix_PlayChannel(channel, chosen.decoded.Chunk(), loops) < 0) return -1;
    // Incrementing before storing gives each start a larger stamp than any before it, while 0
    // keeps meaning never started.
    startedAt_[static_cast<std::size_t>(channel)] = ++starts_;
    chosen.latest = channel;
    return 0;
}

int SdlSounds::Stop(int sound)
{
    const Sound* found = Find(sound);
    if (found == nullptr) return -1;
    for (int c = found->firstChannel; c < found->firstChannel + found->channels; ++c) Mix_HaltChannel(c);
    return 0;
}

int SdlSounds::ChannelsPlaying(int sound) const
{
    const Sound* found = Find(sound);
    if (found == nullptr) return -1;
    int playing = 0;
    for (int c = found->firstChannel; c < found->firstChannel + found->channels; ++c) playing += Mix_Playing(c) != 0;
    return playing;
}

int SdlSounds::LatestChannel(int sound) const
{
    const Sound* found = Find(sound);
    return found != nullptr ? found->latest : -1;
}

int SdlSounds::DurationMs(int sound) const
{
    const Sound* found = Find(sound);
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    if (found == nullptr || Mix_QuerySpec(&rate, &format, &channels) == 0) return -1;
    const std::uint64_t bytesPerSecond =
        static_cast<std::uint64_t>(rate) * static_cast<std::uint64_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    // At 44100 Hz, stereo and 16 bits, there are 44100 * 2 * 2 = 176400 bytes a second, so a
    // 352800-byte chunk gives 2000 ms.
    return static_cast<int>(std::uint64_t{found->decoded.Chunk()->alen} * 1000 / bytesPerSecond);
}
