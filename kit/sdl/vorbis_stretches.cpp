#include "kit/sdl/vorbis_stretches.h"

#include "kit/sdl/side_by_side.h"
#include "kit/sdl/vorbis_memory.h"

#include <SDL2/SDL_endian.h>

#include <algorithm>
#include <new>
#include <thread>

namespace {

// Below two seconds of sound a worker's start and its seek cost about what it saves.
constexpr long kShortestStretchSeconds = 2;
// Each worker at once reserves a malloc arena of 64 MB of address space and
// a stack: more workers gain little and crowd a program held to a bound.
constexpr unsigned kMostStretches = 2;
// A game's music loops within a minute. A longer sound is decoded on the
// game's thread alone: its samples take much memory, and a worker that runs
// short of it mid-stream would end the program rather than fail the load.
constexpr long kLongestStretchedSeconds = 60;
constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

struct Stretch {
    std::int64_t from;
    std::int64_t to;
    bool decoded = false;
};

// Each stretch on a stream of its own, straight into its place in the
// samples: vorbisfile's seek is exact to the sample, so the stretches join
// without a seam. The last must end where the stream's length said.
void Decode(const std::uint8_t* bytes, std::size_t size, std::size_t frameBytes, bool last, std::uint8_t* samples,
            Stretch& stretch)
{
    try {
        MemoryFile memory{bytes, size, 0};
        VorbisFile vorbis;
        if (!OpenVorbisInMemory(memory, vorbis) || ov_streams(&vorbis.file) != 1) return;
        if (stretch.from > 0 && ov_pcm_seek(&vorbis.file, stretch.from) != 0) return;
        char* at = reinterpret_cast<char*>(samples) + static_cast<std::size_t>(stretch.from) * frameBytes;
        std::size_t left = static_cast<std::size_t>(stretch.to - stretch.from) * frameBytes;
        int section = 0;
        while (left > 0) {
            const long got = ov_read(&vorbis.file, at, static_cast<int>(std::min<std::size_t>(left, 65536)),
                                     kBigEndian, 2, 1, &section);
            if (got <= 0 || section != 0) return;
            at += got;
            left -= static_cast<std::size_t>(got);
        }
        char beyond[64];
        if (last && ov_read(&vorbis.file, beyond, sizeof beyond, kBigEndian, 2, 1, &section) != 0) return;
        stretch.decoded = true;
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace

unsigned StretchesFor(std::int64_t frames, long rate)
{
    if (frames <= 0 || rate <= 0 || frames / rate > kLongestStretchedSeconds) return 1;
    const std::int64_t longest = frames / (rate * kShortestStretchSeconds);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp<std::int64_t>(longest, 1, std::min(cores, kMostStretches)));
}

bool DecodeVorbisInStretches(const std::uint8_t* bytes, std::size_t size, std::int64_t frames, int channels,
                             unsigned stretches, std::size_t mostBytes, std::vector<std::uint8_t>& pcm)
{
    pcm.clear();
    if (frames <= 0 || channels < 1 || stretches < 1) return false;
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * 2;
    if (static_cast<std::uint64_t>(frames) > mostBytes / frameBytes) return false;
    pcm.resize(static_cast<std::size_t>(frames) * frameBytes);
    std::vector<Stretch> parts(stretches);
    for (unsigned i = 0; i < stretches; ++i) parts[i] = {frames * i / stretches, frames * (i + 1) / stretches};
    SideBySide(stretches, [&](unsigned i) { Decode(bytes, size, frameBytes, i + 1 == stretches, pcm.data(), parts[i]); });
    for (const Stretch& part : parts) {
        if (!part.decoded) {
            pcm.clear();
            pcm.shrink_to_fit();
            return false;
        }
    }
    return true;
}
