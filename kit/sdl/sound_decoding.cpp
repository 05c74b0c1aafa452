#include "kit/sdl/sound_decoding.h"

#define OV_EXCLUDE_STATIC_CALLBACKS  // unused, and they would warn
#include <vorbis/vorbisfile.h>

#include <SDL2/SDL.h>

#include <cstring>

namespace {

struct MemoryFile {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    const std::size_t wanted = size * count;
    const std::size_t given = wanted < file->size - file->at ? wanted : file->size - file->at;
    std::memcpy(out, file->bytes + file->at, given);
    file->at += given;
    return size == 0 ? 0 : given / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file->at)
                                                  : static_cast<ogg_int64_t>(file->size);
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(file->size)) return -1;
    file->at = static_cast<std::size_t>(to);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

struct VorbisFile {
    OggVorbis_File file{};
    bool open = false;
    ~VorbisFile()
    {
        if (open) ov_clear(&file);
    }
};

// 16-bit host-order samples as the stream holds them.
bool DecodeVorbis(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& pcm, int& channels,
                  int& rate, std::string& why)
{
    MemoryFile memory{bytes.data(), bytes.size(), 0};
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    VorbisFile vorbis;
    if (ov_open_callbacks(&memory, &vorbis.file, nullptr, 0, callbacks) != 0) {
        why = "not a readable Ogg Vorbis stream";
        return false;
    }
    vorbis.open = true;
    const vorbis_info* info = ov_info(&vorbis.file, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 8 || info->rate <= 0) {
        why = "an Ogg Vorbis stream of an unplayable layout";
        return false;
    }
    channels = info->channels;
    rate = static_cast<int>(info->rate);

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
        pcm.insert(pcm.end(), block, block + got);
    }
    if (pcm.empty()) {
        why = "the Ogg Vorbis stream holds no sound";
        return false;
    }
    return true;
}

// Through SDL_AudioCVT, not SDL_AudioStream: the 2.26 stream drops the last
// milliseconds its resampler holds back, even when flushed.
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
    SDL_AudioCVT cvt{};
    const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), rate, mixerFormat,
                                         static_cast<Uint8>(mixerChannels), mixerRate);
    if (needed < 0) {
        why = std::string("cannot convert the sound for the mixer: ") + SDL_GetError();
        return false;
    }
    if (pcm.size() > static_cast<std::size_t>(SDL_MAX_SINT32 / cvt.len_mult)) {
        why = "the sound is too long";
        return false;
    }
    out.assign(pcm.size() * static_cast<std::size_t>(cvt.len_mult), 0);
    std::memcpy(out.data(), pcm.data(), pcm.size());
    cvt.buf = out.data();
    cvt.len = static_cast<int>(pcm.size());
    cvt.len_cvt = cvt.len;
    if (needed > 0 && SDL_ConvertAudio(&cvt) != 0) {
        why = std::string("cannot convert the sound for the mixer: ") + SDL_GetError();
        return false;
    }
    out.resize(static_cast<std::size_t>(cvt.len_cvt));
    return !out.empty();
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

    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr;
    if (chunk == nullptr) {
        why = std::string("not a sound SDL_mixer can decode: ") + Mix_GetError();
        return false;
    }
    out.chunk_.reset(chunk);
    out.samples_.clear();
    return true;
}
