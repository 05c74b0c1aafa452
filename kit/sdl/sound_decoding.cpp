#include "kit/sdl/sound_decoding.h"

#include "kit/sdl/side_by_side.h"
#include "kit/sdl/sound_file.h"
#include "kit/sdl/vorbis_memory.h"
#include "kit/sdl/vorbis_stretches.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

std::string TooLong(std::int64_t seconds)
{
    return "it lasts " + std::to_string(seconds) + " s; a sound may last at most " +
           std::to_string(kLongestSoundSeconds) + " s";
}

std::uint32_t ReadLe32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint32_t ReadLe16(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8;
}

// The most a RIFF WAVE file can last: the data it really holds (its header
// may claim more) at its format's bits a sample, exact for PCM and float and
// more than enough for ADPCM; -1 when its headers do not tell.
std::int64_t WaveSecondsAtMost(const std::vector<std::uint8_t>& bytes)
{
    constexpr std::size_t kRiffHeader = 12;
    if (bytes.size() < kRiffHeader || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return -1;
    std::uint64_t bitsPerSecond = 0;
    std::size_t at = kRiffHeader;
    while (bytes.size() - at >= 8) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = ReadLe32(chunk + 4);
        const std::size_t held = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && held >= 16) {
            const std::uint64_t channels = ReadLe16(chunk + 10);
            const std::uint64_t rate = ReadLe32(chunk + 12);
            const std::uint64_t bits = ReadLe16(chunk + 22);
            bitsPerSecond = channels * rate * bits;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (bitsPerSecond == 0) return -1;
            const std::uint64_t data = size < held ? size : held;
            return static_cast<std::int64_t>(data * 8 / bitsPerSecond);
        }
        if (size >= held) return -1;
        at += 8 + size + (size & 1);
    }
    return -1;
}

// How long SDL_mixer's music decoders say a sound lasts, from its headers
// (an MP3's frame headers); -1 when they cannot tell.
std::int64_t MusicSeconds(const std::vector<std::uint8_t>& bytes)
{
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return -1;
    Mix_Music* music = Mix_LoadMUS_RW(source, 1);
    if (music == nullptr) return -1;
    const double seconds = Mix_MusicDuration(music);
    Mix_FreeMusic(music);
    return seconds < 0 ? -1 : static_cast<std::int64_t>(seconds);
}

std::uint64_t MixerBytesPerSecond()
{
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return 0;
    return static_cast<std::uint64_t>(rate) * static_cast<std::uint64_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
}

// 16-bit host-order samples as the stream holds them.
bool DecodeVorbis(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& pcm, int& channels,
                  int& rate, std::string& why)
{
    MemoryFile memory{bytes.data(), bytes.size(), 0};
    VorbisFile vorbis;
    if (!OpenVorbisInMemory(memory, vorbis)) {
        why = "not a readable Ogg Vorbis stream";
        return false;
    }
    const vorbis_info* info = ov_info(&vorbis.file, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate <= 0) {
        why = "an Ogg Vorbis stream of an unplayable layout";
        return false;
    }
    channels = info->channels;
    rate = static_cast<int>(info->rate);
    // A seekable stream tells its length at once: an hour of sound is refused
    // without decoding it. The bound below still holds where it lies.
    const ogg_int64_t frames = ov_pcm_total(&vorbis.file, -1);
    if (frames > 0 && frames / info->rate > kLongestSoundSeconds) {
        why = TooLong(frames / info->rate);
        return false;
    }
    const std::size_t bytesPerSecond = static_cast<std::size_t>(info->rate) * static_cast<std::size_t>(channels) * 2;
    const std::size_t mostBytes = bytesPerSecond * kLongestSoundSeconds;
    // One link of a known length: in stretches side by side, where that pays.
    const unsigned stretches = StretchesFor(frames, info->rate);
    if (stretches > 1 && ov_streams(&vorbis.file) == 1 &&
        DecodeVorbisInStretches(bytes.data(), bytes.size(), frames, channels, stretches, mostBytes, pcm))
        return true;
    if (frames > 0) pcm.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels) * 2);

    constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    char block[4096];
    for (;;) {
        int section = 0;
        const long got = ov_read(&vorbis.file, block, sizeof block, kBigEndian, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            why = "the Ogg Vorbis stream is damaged";
            return false;
        }
        // A chained stream may change its layout; one chunk has one layout.
        const vorbis_info* now = ov_info(&vorbis.file, section);
        if (now == nullptr || now->channels != channels || now->rate != info->rate) {
            why = "the Ogg Vorbis stream changes its layout";
            return false;
        }
        if (pcm.size() + static_cast<std::size_t>(got) > mostBytes) {
            why = "it lasts over " + std::to_string(kLongestSoundSeconds) + " s, the most a sound may last";
            return false;
        }
        pcm.insert(pcm.end(), block, block + got);
    }
    if (pcm.empty()) {
        why = "the Ogg Vorbis stream holds no sound";
        return false;
    }
    return true;
}

// Through SDL_AudioCVT, not SDL_AudioStream: the 2.26 stream drops the last
// milliseconds its resampler holds back, even when flushed. Without a change
// of rate each sample converts on its own, so a long sound converts in
// stretches side by side, and in blocks, without a second copy of it whole.
bool ToMixerFormat(const std::vector<std::uint8_t>& pcm, int channels, int rate, std::vector<std::uint8_t>& out,
                   std::string& why)
{
    int mixerRate = 0;
    int mixerChannels = 0;
    Uint16 mixerFormat = 0;
    if (Mix_QuerySpec(&mixerRate, &mixerFormat, &mixerChannels) == 0) {
        why = "the mixer is not open";
        return false;
    }
    const auto build = [&](SDL_AudioCVT& cvt) {
        return SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, mixerFormat,
                                 static_cast<Uint8>(mixerChannels), mixerRate);
    };
    SDL_AudioCVT cvt{};
    const int needed = build(cvt);
    if (needed < 0) {
        why = std::string("cannot convert the sound for the mixer: ") + SDL_GetError();
        return false;
    }
    if (pcm.size() > static_cast<std::size_t>(SDL_MAX_SINT32 / cvt.len_mult)) {
        why = "the sound is too long";
        return false;
    }
    if (needed == 0) {
        out = pcm;
        return !out.empty();
    }
    if (rate != mixerRate) {
        out.assign(pcm.size() * static_cast<std::size_t>(cvt.len_mult), 0);
        std::memcpy(out.data(), pcm.data(), pcm.size());
        cvt.buf = out.data();
        cvt.len = static_cast<int>(pcm.size());
        cvt.len_cvt = cvt.len;
        if (SDL_ConvertAudio(&cvt) != 0) {
            why = std::string("cannot convert the sound for the mixer: ") + SDL_GetError();
            return false;
        }
        out.resize(static_cast<std::size_t>(cvt.len_cvt));
        return !out.empty();
    }
    // Each part straight into its place, through a small buffer of its own.
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
    const std::size_t mixerFrameBytes = static_cast<std::size_t>(mixerChannels) * (SDL_AUDIO_BITSIZE(mixerFormat) / 8);
    const std::size_t frames = pcm.size() / frameBytes;
    out.resize(frames * mixerFrameBytes);
    const unsigned parts = StretchesFor(static_cast<std::int64_t>(frames), rate);
    std::vector<char> convertedWell(parts, 0);
    SideBySide(parts, [&](unsigned i) {
        constexpr std::size_t kBlockFrames = 16384;
        try {
            SDL_AudioCVT part{};
            if (build(part) < 0) return;
            std::vector<std::uint8_t> block(kBlockFrames * frameBytes * static_cast<std::size_t>(part.len_mult));
            const std::size_t end = frames * (i + 1) / parts;
            for (std::size_t at = frames * i / parts; at < end; at += kBlockFrames) {
                const std::size_t count = std::min(kBlockFrames, end - at);
                std::memcpy(block.data(), pcm.data() + at * frameBytes, count * frameBytes);
                part.buf = block.data();
                part.len = static_cast<int>(count * frameBytes);
                part.len_cvt = part.len;
                if (SDL_ConvertAudio(&part) != 0 || static_cast<std::size_t>(part.len_cvt) != count * mixerFrameBytes)
                    return;
                std::memcpy(out.data() + at * mixerFrameBytes, block.data(), count * mixerFrameBytes);
            }
            convertedWell[i] = 1;
        } catch (const std::bad_alloc&) {
        }
    });
    for (const char well : convertedWell) {
        if (well == 0) {
            why = "cannot convert the sound for the mixer";
            return false;
        }
    }
    return !out.empty();
}

// WAV, MP3 and the rest, decoded whole by SDL_mixer: refused beforehand when
// the headers tell a length beyond the bound, else once decoded.
Mix_Chunk* DecodeWithMixer(const std::vector<std::uint8_t>& bytes, std::string& why)
{
    static_assert(kLargestSoundFileBytes <= static_cast<std::size_t>(SDL_MAX_SINT32), "SDL takes the size as an int");
    if (bytes.size() > kLargestSoundFileBytes) {
        why = "it holds more bytes than a sound file may";
        return nullptr;
    }
    const bool wave = bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
    const std::int64_t seconds = wave ? WaveSecondsAtMost(bytes) : MusicSeconds(bytes);
    if (seconds > kLongestSoundSeconds) {
        why = TooLong(seconds);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // SDL_mixer leaves the error untouched on some failures (a damaged VOC):
    // what is left from before would name a cause that is not this file's.
    SDL_ClearError();
    Mix_Chunk* chunk = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (chunk == nullptr) {
        const std::string said = Mix_GetError();
        why = said.empty() ? "not a sound SDL_mixer can decode" : "not a sound SDL_mixer can decode: " + said;
        return nullptr;
    }
    const std::uint64_t bytesPerSecond = MixerBytesPerSecond();
    if (bytesPerSecond != 0 && chunk->alen / bytesPerSecond > static_cast<std::uint64_t>(kLongestSoundSeconds)) {
        why = TooLong(static_cast<std::int64_t>(chunk->alen / bytesPerSecond));
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    return chunk;
}

}  // namespace

bool OggStreamIsWhole(const std::uint8_t* bytes, std::size_t size)
{
    constexpr std::size_t kHeader = 27;
    constexpr std::uint8_t kEndOfStream = 0x04;
    std::size_t at = 0;
    bool ended = false;
    while (at < size) {
        const std::uint8_t* page = bytes + at;
        const std::size_t left = size - at;
        if (left < 4 || std::memcmp(page, "OggS", 4) != 0) return ended;  // what follows a whole stream is not ours
        if (left < kHeader) return false;
        const std::size_t segments = page[26];
        if (left < kHeader + segments) return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += page[kHeader + i];
        if (left < kHeader + segments + body) return false;
        ended = (page[5] & kEndOfStream) != 0;
        at += kHeader + segments + body;
    }
    return ended;
}

bool DecodeSound(const std::vector<std::uint8_t>& bytes, DecodedSound& out, std::string& why)
{
    if (bytes.empty()) {
        why = "the file is empty";
        return false;
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        if (!OggStreamIsWhole(bytes.data(), bytes.size())) {
            why = "the Ogg stream is cut short";
            return false;
        }
        std::vector<std::uint8_t> pcm;
        int channels = 0;
        int rate = 0;
        std::vector<std::uint8_t> samples;
        if (!DecodeVorbis(bytes, pcm, channels, rate, why) || !ToMixerFormat(pcm, channels, rate, samples, why))
            return false;
        // Mix_QuickLoad_RAW leaves the samples ours; they live in out beside the chunk.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(samples.data(), static_cast<Uint32>(samples.size()));
        if (chunk == nullptr) {
            why = std::string("the mixer refuses the sound: ") + Mix_GetError();
            return false;
        }
        out.chunk_.reset();
        out.samples_ = std::move(samples);  // a move keeps the buffer the chunk points into
        out.chunk_.reset(chunk);
        return true;
    }

    Mix_Chunk* chunk = DecodeWithMixer(bytes, why);
    if (chunk == nullptr) return false;
    out.chunk_.reset(chunk);
    out.samples_.clear();
    return true;
}
