/*
 * Checks DecodeVorbisInStretches, which decodes an in-memory Vorbis stream split into a given
 * number of stretches. Any number of stretches must give the same 16-bit samples as one. A wrong
 * frame count, an output over the byte bound, non-Vorbis input or zero stretches must fail and
 * leave the output empty. Finally, DecodeSound's chunk for a long sound must equal one SDL
 * conversion of the whole decode to the mixer's format.
 */
#include "kit/sdl/sound_decoding.h"
#include "kit/sdl/vorbis_memory.h"
#include "kit/sdl/vorbis_stretches.h"

#include "sdl_kit_fixture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// 2^30 bytes, a bound none of the fixtures' decodes reaches.
constexpr std::size_t kNoBound = std::size_t{1} << 30;

std::vector<std::uint8_t> Fixture(const char* name)
{
    std::ifstream in(std::filesystem::path(FIXTURE_SOUNDS) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Layout {
    std::int64_t frames = 0;
    int channels = 0;
};

Layout LayoutOf(const std::vector<std::uint8_t>& bytes)
{
    MemoryFile memory{bytes.data(), bytes.size(), 0};
    VorbisFile vorbis;
    Layout layout;
    // A stream that fails to open gives 0 frames, which every test asserts against.
    if (!OpenVorbisInMemory(memory, vorbis)) return layout;
    // With -1, ov_pcm_total gives the frames of the whole physical stream, and ov_info gives the
    // info of the current bitstream.
    layout.frames = ov_pcm_total(&vorbis.file, -1);
    layout.channels = ov_info(&vorbis.file, -1)->channels;
    return layout;
}

// One stretch is a plain decode from the start to the end; any number of
// them must give the very same samples, or a seam would click.
TEST(VorbisStretches, JoinWithoutASeamWhateverTheirNumber)
{
    for (const char* name : {"music.ogg", "vorbis.ogg"}) {
        const std::vector<std::uint8_t> bytes = Fixture(name);
        const Layout layout = LayoutOf(bytes);
        ASSERT_GT(layout.frames, 0) << name;
        std::vector<std::uint8_t> whole;
        // A single stretch is the reference decode that every other count is compared with.
        ASSERT_TRUE(DecodeVorbisInStretches(bytes.data(), bytes.size(), layout.frames, layout.channels, 1, kNoBound,
                                            whole))
            << name;
        // Two bytes per sample per channel: 100000 stereo frames give 400000 bytes.
        ASSERT_EQ(whole.size(), static_cast<std::size_t>(layout.frames) * static_cast<std::size_t>(layout.channels) * 2)
            << name;
        for (const unsigned stretches : {2u, 3u, 4u}) {
            std::vector<std::uint8_t> joined;
            EXPECT_TRUE(DecodeVorbisInStretches(bytes.data(), bytes.size(), layout.frames, layout.channels, stretches,
                                                kNoBound, joined))
                << name << " in " << stretches;
            EXPECT_TRUE(joined == whole) << name << " in " << stretches << ": " << joined.size() << " bytes, not "
                                         << whole.size() << " as decoded whole";
        }
    }
}

// What they cannot do exactly they leave to the whole decode, which says why.
TEST(VorbisStretches, GiveUpWhereTheStreamIsNotAsSaid)
{
    const std::vector<std::uint8_t> music = Fixture("music.ogg");
    const Layout layout = LayoutOf(music);
    ASSERT_GT(layout.frames, 0);
    // The exact byte size of the whole decode. A mostBytes of bytes - 2 sets the bound just two
    // bytes short of it.
    const std::size_t bytes = static_cast<std::size_t>(layout.frames) * static_cast<std::size_t>(layout.channels) * 2;
    const std::vector<std::uint8_t> garbage = Fixture("garbage.bin");
    struct Case {
        const char* what;
        const std::vector<std::uint8_t>* file;
        std::int64_t frames;
        unsigned stretches;
        std::size_t mostBytes;
    };
    const Case cases[] = {
        {"said twice as long as it is", &music, layout.frames * 2, 3, kNoBound},
        {"said shorter than it is", &music, layout.frames - 1000, 3, kNoBound},
        {"longer than a sound may last, whole", &music, layout.frames, 1, bytes - 2},
        {"longer than a sound may last, in stretches", &music, layout.frames, 3, bytes - 2},
        {"not a Vorbis stream", &garbage, layout.frames, 3, kNoBound},
        {"no stretch at all", &music, layout.frames, 0, kNoBound},
    };
    for (const Case& c : cases) {
        // pcm starts non-empty, so a failure must clear it rather than merely leave it untouched.
        std::vector<std::uint8_t> pcm{1, 2, 3};
        EXPECT_FALSE(DecodeVorbisInStretches(c.file->data(), c.file->size(), c.frames, layout.channels, c.stretches,
                                             c.mostBytes, pcm))
            << c.what;
        EXPECT_TRUE(pcm.empty()) << c.what;
    }
}


// The same samples reach the mixer as a plain decode and one conversion of
// the whole would give it, though both run in stretches.
class LongSoundForTheMixer : public SdlKitTest {};

TEST_F(LongSoundForTheMixer, IsAsDecodedAndConvertedWhole)
{
    const std::vector<std::uint8_t> bytes = Fixture("music.ogg");
    const Layout layout = LayoutOf(bytes);
    ASSERT_GT(layout.frames, 0);
    std::vector<std::uint8_t> whole;
    ASSERT_TRUE(
        DecodeVorbisInStretches(bytes.data(), bytes.size(), layout.frames, layout.channels, 1, kNoBound, whole));
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 when the mixer is not open; otherwise it fills in the rate, format
    // and channels it was opened with.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    SDL_AudioCVT cvt{};
    // The decode is taken as native-endian 16-bit at 44100 Hz and converted to the mixer's spec.
    ASSERT_GE(SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(layout.channels), 44100, format,
                                static_cast<Uint8>(channels), rate),
              0);
    // SDL_ConvertAudio works in place and may grow the data up to len_mult times, so the buffer is
    // sized for that first.
    std::vector<std::uint8_t> expected(whole.size() * static_cast<std::size_t>(cvt.len_mult));
    std::copy(whole.begin(), whole.end(), expected.begin());
    cvt.buf = expected.data();
    cvt.len = static_cast<int>(whole.size());
    ASSERT_EQ(SDL_ConvertAudio(&cvt), 0);
    // len_cvt is the converted length, which may be shorter than the buffer.
    expected.resize(static_cast<std::size_t>(cvt.len_cvt));

    DecodedSound decoded;
    std::string why;
    ASSERT_TRUE(DecodeSound(bytes, decoded, why)) << why;
    // The chunk's buffer and length are what the mixer will play.
    const std::vector<std::uint8_t> given(decoded.Chunk()->abuf, decoded.Chunk()->abuf + decoded.Chunk()->alen);
    EXPECT_TRUE(given == expected) << given.size() << " bytes, not " << expected.size();
}

}  // namespace
