#include "kit/sdl/vorbis_stretches.h"

#include "kit/sdl/side_by_side.h"
#include "kit/sdl/vorbis_memory.h"

#include <SDL2/SDL_endian.h>

#include <algorithm>
#include <thread>

namespace {

// Below two seconds of sound a worker's start and its seek cost about what it saves.
constexpr long kShortestStretchSeconds = 2;
constexpr unsigned kMostStretches = 8;
constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

struct Stretch {
    std::int64_t from;
    std::int64_t to;  // -1: to the end of the stream
    std::vector<std::uint8_t> pcm;
    bool decoded = false;
};

// Each stretch on a stream of its own: vorbisfile's seek is exact to the
// sample, so the stretches join without a seam.
void Decode(const std::uint8_t* bytes, std::size_t size, int channels, std::size_t mostBytes, Stretch& stretch)
{
    MemoryFile memory{bytes, size, 0};
    VorbisFile vorbis;
    if (!OpenVorbisInMemory(memory, vorbis) || ov_streams(&vorbis.file) != 1) return;
    if (stretch.from > 0 && ov_pcm_seek(&vorbis.file, stretch.from) != 0) return;
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
    const std::size_t wanted =
        stretch.to < 0 ? mostBytes : static_cast<std::size_t>(stretch.to - stretch.from) * frameBytes;
    stretch.pcm.reserve(std::min(wanted, mostBytes));
    char block[4096];
    for (;;) {
        const std::size_t left = wanted - stretch.pcm.size();
        // To the end: a frame more than may come, to see the stream run over.
        const std::size_t ask = std::min(sizeof block, stretch.to < 0 ? left + frameBytes : left);
        if (ask == 0) break;
        int section = 0;
        const long got = ov_read(&vorbis.file, block, static_cast<int>(ask), kBigEndian, 2, 1, &section);
        if (got < 0 || section != 0) return;
        if (got == 0) break;
        if (static_cast<std::size_t>(got) > left) return;
        stretch.pcm.insert(stretch.pcm.end(), block, block + got);
    }
    stretch.decoded = stretch.to < 0 || stretch.pcm.size() == wanted;
}

}  // namespace

unsigned StretchesFor(std::int64_t frames, long rate)
{
    if (frames <= 0 || rate <= 0) return 1;
    const std::int64_t longest = frames / (rate * kShortestStretchSeconds);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp<std::int64_t>(longest, 1, std::min(cores, kMostStretches)));
}

bool DecodeVorbisInStretches(const std::uint8_t* bytes, std::size_t size, std::int64_t frames, int channels,
                             unsigned stretches, std::size_t mostBytes, std::vector<std::uint8_t>& pcm)
{
    pcm.clear();
    if (frames <= 0 || channels < 1 || stretches < 1 || stretches > kMostStretches) return false;
    std::vector<Stretch> parts(stretches);
    for (unsigned i = 0; i < stretches; ++i) {
        parts[i].from = frames * i / stretches;
        parts[i].to = i + 1 < stretches ? frames * (i + 1) / stretches : -1;
    }
    SideBySide(stretches, [&](unsigned i) { Decode(bytes, size, channels, mostBytes, parts[i]); });

    std::size_t total = 0;
    for (const Stretch& part : parts) {
        if (!part.decoded) return false;
        total += part.pcm.size();
    }
    if (total > mostBytes || total == 0) return false;
    pcm.reserve(total);
    for (const Stretch& part : parts) pcm.insert(pcm.end(), part.pcm.begin(), part.pcm.end());
    return true;
}
