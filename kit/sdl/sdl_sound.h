// Sound of the SDL face through SDL2_mixer: each sound has channels of its
// own, as many as the playback buffers it was loaded with.
#pragma once

#include "kit/sdl/sound_decoding.h"

#include <cstdint>
#include <vector>

class SdlSounds {
public:
    SdlSounds() = default;
    ~SdlSounds() { Close(); }
    SdlSounds(const SdlSounds&) = delete;
    SdlSounds& operator=(const SdlSounds&) = delete;

    // Opens the mixer on the sound device, else on SDL's silent dummy device
    // so that sounds still load. The audio subsystem must not be running.
    void Open();
    // Frees every sound, then closes the mixer and the audio subsystem.
    void Close();

    int Load(const char* fileName, int playbackBuffers);
    int Start(int sound, int playType);
    int Stop(int sound);

    // For the face's tests: how many of a sound's channels sound, and which
    // channel its latest start used (-1 if none).
    int ChannelsPlaying(int sound) const;
    int LatestChannel(int sound) const;
    // How long a sound lasts as the mixer plays it, in milliseconds; -1 if unknown.
    int DurationMs(int sound) const;

private:
    struct Sound {
        DecodedSound decoded;
        int firstChannel;
        int channels;
        int latest;
    };

    const Sound* Find(int sound) const;

    bool open_ = false;
    std::vector<Sound> sounds_;           // handle h is sounds_[h - 1]
    std::vector<std::uint64_t> startedAt_;  // per mixer channel: the count of starts when it last started
    std::uint64_t starts_ = 0;
};
