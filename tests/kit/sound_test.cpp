/*
 * Drives the SDL kit's sound calls on the dummy audio driver. Fixtures are copied into a fresh
 * temporary folder under neutral names, so decoding can go only by content; then they are loaded,
 * started, probed and stopped. DecodeSound is also called directly on generated WAV and VOC bytes
 * to check its ten-minute limit and its refusal messages. Further tests cover channel reuse when
 * all of a sound's buffers are busy, and the refusal of unknown handles and bad arguments.
 */
#include "sdl_kit_fixture.h"

#include "kit/sdl/sdl_kit_probe.h"
#include "kit/sdl/sound_decoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadFixture(const char* name)
{
    // An absent fixture reads as empty. The test allows that only for empty.bin.
    std::ifstream in(fs::path(FIXTURE_SOUNDS) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SdlSoundTest : public SdlKitTest {
protected:
    void SetUp() override
    {
        SdlKitTest::SetUp();
        char pattern[] = "/tmp/zorblats-sounds-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }

    void TearDown() override
    {
        SdlKitTest::TearDown();
        fs::remove_all(folder_);
    }

    // The bytes under a name that tells nothing of their content.
    std::string Plant(const std::vector<char>& bytes)
    {
        // planted_ numbers each file, so several plants in one test never overwrite each other.
        const fs::path path = folder_ / ("zorblats" + std::to_string(planted_++) + ".dat");
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path folder_;
    int planted_ = 0;
};

struct SoundCase {
    const char* fixture;
    std::size_t cutTo;  // keep only so many bytes; 0 keeps all
    bool loads;
};

// Each case either loads and plays for about a quarter second or is refused. The vorbis.ogg cut
// keeps the headers whole, so only the stream's cut-short end can refuse it.
const SoundCase kSoundCases[] = {
    {"pcm16.wav", 0, true},
    {"float32.wav", 0, true},
    {"vorbis.ogg", 0, true},
    {"plain.mp3", 0, true},
    {"tagged.mp3", 0, true},
    {"truncated.ogg", 0, false},  // cut inside the stream's headers
    {"vorbis.ogg", 3500, false},  // whole headers, the sound cut short
    {"garbage.bin", 0, false},
    {"empty.bin", 0, false},
};

TEST_F(SdlSoundTest, DecodesByContentWhateverTheName)
{
    for (const SoundCase& sound : kSoundCases) {
        std::vector<char> bytes = ReadFixture(sound.fixture);
        // Only empty.bin may read as nothing; any other empty read means the fixture is missing.
        ASSERT_TRUE(!bytes.empty() || std::string(sound.fixture) == "empty.bin") << sound.fixture;
        if (sound.cutTo != 0) {
            // The cut must shorten the file, or the case would test a whole stream.
            ASSERT_GT(bytes.size(), sound.cutTo) << sound.fixture;
            bytes.resize(sound.cutTo);
        }
        // The second argument is the buffer count, and so how many plays of the sound can overlap.
        // A count of 0 is refused, as the last test shows.
        const int handle = LoadSoundMemBase(Plant(bytes).c_str(), 1, 0);
        // A negative handle means the load was refused; any non-negative handle counts as loaded.
        EXPECT_EQ(handle >= 0, sound.loads) << sound.fixture << " cut to " << sound.cutTo;
        if (handle >= 0) {
            EXPECT_EQ(StartSound(handle, kPlayOnce, 1), 0) << sound.fixture;
            // Each fixture is a quarter-second tone; MP3 decoders add some padding.
            EXPECT_NEAR(ProbeSoundDurationMs(*kit_, handle), 250, 50) << sound.fixture;
        }
    }
}

// A RIFF WAVE of 8-bit mono samples at 8000 Hz whose data chunk claims
// `claimed` seconds and holds `held`.
std::vector<std::uint8_t> Wave8000(double claimed, double held)
{
    const auto le = [](std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // At 8000 one-byte frames a second, one second is 8000 bytes, so held 0.25 gives 2000 bytes of
    // samples.
    const auto heldBytes = static_cast<std::uint32_t>(held * 8000);
    std::vector<std::uint8_t> wave = {'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after its own field. That is 4 bytes of WAVE, 24 of the fmt
    // chunk and 8 of the data chunk header, 36 in all, plus the samples.
    le(wave, 36 + heldBytes, 4);
    for (const char c : std::string("WAVEfmt ")) wave.push_back(static_cast<std::uint8_t>(c));
    le(wave, 16, 4);
    le(wave, 1, 2);     // PCM
    le(wave, 1, 2);     // mono
    le(wave, 8000, 4);  // frames a second
    le(wave, 8000, 4);  // bytes a second
    le(wave, 1, 2);     // bytes a frame
    le(wave, 8, 2);     // bits a sample
    for (const char c : std::string("data")) wave.push_back(static_cast<std::uint8_t>(c));
    // The data size states the claimed seconds, apart from held. Wave8000(7200, 0.25) claims
    // 57,600,000 bytes but carries 2000.
    le(wave, static_cast<std::uint32_t>(claimed * 8000), 4);
    // 128 is the silent midpoint of unsigned 8-bit PCM.
    wave.resize(wave.size() + heldBytes, 128);
    return wave;
}

// A Creative Voice file whose only block is cut short: SDL_mixer refuses it
// without setting an error of its own.
std::vector<std::uint8_t> CutShortVoc()
{
    std::vector<std::uint8_t> voc;
    for (const char c : std::string("Creative Voice File\x1a")) voc.push_back(static_cast<std::uint8_t>(c));
    const std::uint8_t rest[] = {26, 0, 0x0a, 0x01, 0x29, 0x11, 9, 0, 0, 0};  // header, then a block of type 9
    voc.insert(voc.end(), std::begin(rest), std::end(rest));
    return voc;
}

struct LengthCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* why;  // nullptr: it loads
};

TEST_F(SdlSoundTest, ASoundBeyondTenMinutesIsRefusedWithItsLength)
{
    // 599 s and 601 s fall on either side of the 600 s limit. The two-hour claim holding a quarter
    // second must load, so the limit goes by what is decoded, not by the header.
    const LengthCase cases[] = {
        {"a WAV of 601 s", Wave8000(601, 601), "it lasts 601 s; a sound may last at most 600 s"},
        {"a WAV of 599 s", Wave8000(599, 599), nullptr},
        {"a WAV that claims two hours and holds a quarter second", Wave8000(7200, 0.25), nullptr},
        {"a cut-short VOC", CutShortVoc(), "not a sound SDL_mixer can decode"},
    };
    for (const LengthCase& sound : cases) {
        // A stale SDL error is set first. A refusal that took its reason from it, rather than from
        // the decode, would then show in why.
        SDL_SetError("an error left from before");
        DecodedSound decoded;
        std::string why;
        const bool loaded = DecodeSound(sound.bytes, decoded, why);
        EXPECT_EQ(loaded, sound.why == nullptr) << sound.what << ": " << why;
        if (sound.why != nullptr) {
            EXPECT_EQ(why, sound.why) << sound.what;
        }
    }
}

TEST_F(SdlSoundTest, AMissingFileIsNoSound)
{
    // Nothing was planted under this name, so the load must fail with -1.
    EXPECT_EQ(LoadSoundMemBase((folder_ / "absent.dat").c_str(), 1, 0), -1);
}

TEST_F(SdlSoundTest, AFourthStartRestartsTheOldestOfThreeBuffers)
{
    // The shot gets three buffers and the looping music one; the music starts first, so the probes
    // below can tell the shot's channels from the music's.
    const int shot = LoadSoundMemBase(Plant(ReadFixture("pcm16.wav")).c_str(), 3, 0);
    const int music = LoadSoundMemBase(Plant(ReadFixture("vorbis.ogg")).c_str(), 1, 0);
    ASSERT_GT(shot, 0);
    ASSERT_GT(music, 0);
    ASSERT_EQ(StartSound(music, kPlayLoop, 1), 0);
    const int musicChannel = ProbeLatestChannel(*kit_, music);

    std::vector<int> used;
    // Four starts of a three-buffer sound: the first three take distinct channels, and the fourth
    // takes the oldest one, the first's, again.
    for (int start = 0; start < 4; ++start) {
        ASSERT_EQ(StartSound(shot, kPlayLoop, 1), 0);
        used.push_back(ProbeLatestChannel(*kit_, shot));
    }
    EXPECT_EQ(std::set<int>(used.begin(), used.begin() + 3).size(), 3u);
    EXPECT_EQ(used[3], used[0]);
    // No start of the shot may take the music's channel.
    EXPECT_EQ(std::set<int>(used.begin(), used.end()).count(musicChannel), 0u);
    EXPECT_EQ(ProbeChannelsPlaying(*kit_, shot), 3);

    // Stopping the shot stops all three of its channels and leaves the music playing.
    EXPECT_EQ(StopSound(shot), 0);
    EXPECT_EQ(ProbeChannelsPlaying(*kit_, shot), 0);
    EXPECT_EQ(ProbeChannelsPlaying(*kit_, music), 1);  // another sound plays on
}

TEST_F(SdlSoundTest, HandlesThatNameNoSoundAreRefused)
{
    const int sound = LoadSoundMemBase(Plant(ReadFixture("pcm16.wav")).c_str(), 1, 0);
    ASSERT_GT(sound, 0);
    // -1 and 0 lie below the positive handles a load gives. sound + 1 names nothing, since only
    // one sound was loaded.
    for (const int unknown : {-1, 0, sound + 1}) {
        EXPECT_EQ(StartSound(unknown, kPlayOnce, 1), -1) << unknown;
        EXPECT_EQ(StopSound(unknown), -1) << unknown;
    }
    EXPECT_EQ(StartSound(sound, 2, 1), -1);  // no such play type
    // A buffer count of 0 is refused even for a good file.
    EXPECT_EQ(LoadSoundMemBase(Plant(ReadFixture("pcm16.wav")).c_str(), 0, 0), -1);
}

}  // namespace
