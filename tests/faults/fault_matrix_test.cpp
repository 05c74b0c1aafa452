// What goes wrong around the game: its sound files and its high-score file,
// met by the whole program's run on the SDL face; and the clock's wrap met by
// the main loop on the headless double. Each row: nothing lost, the right
// message or a clear error, no crash.
#include "run_in_child.h"

#include "../game/game_fixture.h"
#include "../game/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace {

// --- the six sound files --------------------------------------------------

enum class Content { Missing, Empty, CutShort, Garbage, Folder, Valid };

struct SoundRow {
    std::string name;
    int slot;             // the file that differs; every other one holds pcm16.wav
    Content content;
    const char* fixture;  // for Valid rows, which all six files then hold
};

std::vector<SoundRow> SoundRows()
{
    std::vector<SoundRow> rows;
    const std::pair<Content, const char*> faults[] = {{Content::Missing, "Missing"},
                                                      {Content::Empty, "Empty"},
                                                      {Content::CutShort, "CutShortOgg"},
                                                      {Content::Garbage, "Garbage"},
                                                      {Content::Folder, "AFolder"}};
    for (int slot = 1; slot <= 6; ++slot)
        for (const auto& [content, what] : faults)
            rows.push_back({std::string(what) + "Sound" + std::to_string(slot), slot, content, nullptr});
    const std::pair<const char*, const char*> formats[] = {{"pcm16.wav", "WavPcm"},
                                                           {"float32.wav", "WavFloat"},
                                                           {"vorbis.ogg", "OggVorbis"},
                                                           {"plain.mp3", "Mp3"},
                                                           {"tagged.mp3", "Mp3BehindAnId3Tag"}};
    for (const auto& [fixture, what] : formats) rows.push_back({std::string("AllSix") + what, 0, Content::Valid, fixture});
    return rows;
}

void PrintTo(const SoundRow& row, std::ostream* out) { *out << row.name; }

class SoundFileRow : public ::testing::TestWithParam<SoundRow> {};

TEST_P(SoundFileRow, LoadsOrStopsWithTheLoadErrorNamingTheFile)
{
    const SoundRow& row = GetParam();
    PlayFolder folder;
    folder.LinkSounds(folder.path(), row.content == Content::Valid ? row.fixture : "pcm16.wav");
    const fs::path file = folder.path() / PlayFolder::SoundName(row.slot);
    if (row.slot != 0) {
        fs::remove(file);
        switch (row.content) {
        case Content::Empty: fs::copy_file(FixtureSound("empty.bin"), file); break;
        case Content::CutShort: fs::copy_file(FixtureSound("truncated.ogg"), file); break;
        case Content::Garbage: fs::copy_file(FixtureSound("garbage.bin"), file); break;
        case Content::Folder: fs::create_directory(file); break;
        default: break;
        }
    }

    const RunOutcome run = RunGameInChild(folder.path());
    const fs::path highScore = folder.path() / "zorblats0.dat";
    if (row.content == Content::Valid) {
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.stderrLines.empty()) << run.stderrLines.front();
        EXPECT_EQ(FileBytes(highScore), Record(500)) << "the panel's 500, saved at the end";
        return;
    }
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.stderrLines.size(), 2u) << ::testing::PrintToString(run.stderrLines);
    const std::string cause = "zorblats: cannot load the sound " + PlayFolder::SoundName(row.slot) + ": ";
    EXPECT_EQ(run.stderrLines[0].rfind(cause, 0), 0u) << run.stderrLines[0];
    EXPECT_GT(run.stderrLines[0].size(), cause.size()) << "no cause given";
    EXPECT_EQ(run.stderrLines[1], "MESSAGE: LOAD FILE ERROR");
    EXPECT_EQ(FileBytes(highScore), Record(0)) << "the missing high score was made before the sounds, and never saved";
    for (int k = 1; k <= 6; ++k) {
        if (k == row.slot && row.content == Content::Missing) continue;
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder.path() / PlayFolder::SoundName(k)))) << "sound " << k << " lost";
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SoundFileRow, ::testing::ValuesIn(SoundRows()),
                         [](const auto& row) { return row.param.name; });

// --- the high-score file --------------------------------------------------

enum class Folder { Writable, ReadOnly, Full };

struct HighScoreRow {
    const char* name;
    Folder folder;
    bool present;
    std::vector<unsigned char> bytes;  // the file at the start
    fs::perms mode;
    bool saves;                        // else SAVE FILE ERROR, and the file as it was
    std::int32_t saved;                // what a save leaves
};

const fs::perms kWritable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
const fs::perms kWriteProtected = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

std::vector<HighScoreRow> HighScoreRows()
{
    return {
        {"Missing", Folder::Writable, false, {}, kWritable, true, 500},
        {"ShortTwoBytes", Folder::Writable, true, Record(10000, 2), kWritable, true, 10000},
        {"LongerThanARecord", Folder::Writable, true, Record(12345, 64, 0xee), kWritable, true, 12345},
        {"Negative", Folder::Writable, true, Record(-7), kWritable, true, -7},
        {"HundredThousand", Folder::Writable, true, Record(100000), kWritable, true, 100000},
        {"Largest", Folder::Writable, true, Record(0x7fffffff), kWritable, true, 0x7fffffff},
        {"WriteProtected", Folder::Writable, true, Record(300), kWriteProtected, false, 0},
        {"InAReadOnlyFolder", Folder::ReadOnly, true, Record(300), kWritable, false, 0},
        {"MissingInAReadOnlyFolder", Folder::ReadOnly, false, {}, kWritable, false, 0},
        {"InAFullFolder", Folder::Full, true, Record(1000), kWritable, false, 0},
    };
}

// A folder of its own in a mount namespace of the child's own: a tmpfs,
// then read-only or filled to the last byte.
int MountFolder(const HighScoreRow& row, const PlayFolder& folder)
{
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return kRowImpossible;
    const std::string at = folder.path().string();
    if (mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") != 0) return kRowImpossible;
    folder.LinkSounds(folder.path());
    if (row.present) WriteBytes(folder.path() / "zorblats0.dat", row.bytes);
    if (row.folder == Folder::ReadOnly) {
        if (mount("tmpfs", at.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) return kRowImpossible;
    } else {
        const int filler = open((at + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        static const char block[4096] = {};
        while (filler >= 0 && write(filler, block, sizeof block) > 0) {
        }
        const bool full = errno == ENOSPC;
        if (filler >= 0) close(filler);
        if (!full) return kRowImpossible;
    }
    return 0;
}

void PrintTo(const HighScoreRow& row, std::ostream* out) { *out << row.name; }

class HighScoreFileRow : public ::testing::TestWithParam<HighScoreRow> {};

TEST_P(HighScoreFileRow, KeepsTheHighScoreOrSaysItCouldNot)
{
    const HighScoreRow& row = GetParam();
    PlayFolder folder;
    const fs::path file = folder.path() / "zorblats0.dat";
    const fs::path after = folder.aside() / "after.bin";
    std::function<int()> prepare;
    if (row.folder == Folder::Writable) {
        folder.LinkSounds(folder.path());
        if (row.present) {
            WriteBytes(file, row.bytes);
            fs::permissions(file, row.mode);
        }
    } else {
        prepare = [&] { return MountFolder(row, folder); };
    }
    // What the folder holds once the game is over, read while the child's mounts still stand.
    const auto report = [&] {
        std::ofstream names(folder.aside() / "names.txt");
        for (const auto& entry : fs::directory_iterator(folder.path())) names << entry.path().filename().string() << "\n";
        if (fs::exists(file)) fs::copy_file(file, after);
    };

    const RunOutcome run = RunGameInChild(folder.path(), prepare, report);
    if (run.exitCode == kRowImpossible) GTEST_SKIP() << "this machine lets the test make no mount namespace or tmpfs";

    std::ifstream namesFile(folder.aside() / "names.txt");
    std::vector<std::string> names;
    for (std::string name; std::getline(namesFile, name);)
        if (name.rfind("zorblats", 0) == 0 && name.size() != 13) names.push_back(name);
    EXPECT_EQ(names, std::vector<std::string>{}) << "a temporary file was left behind";

    if (row.saves) {
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.stderrLines.empty()) << run.stderrLines.front();
        EXPECT_EQ(FileBytes(after), Record(row.saved));
    } else {
        EXPECT_EQ(run.exitCode, 1) << "a high score that could not be kept is no success";
        EXPECT_EQ(run.stderrLines, std::vector<std::string>{"MESSAGE: SAVE FILE ERROR"});
        if (row.present)
            EXPECT_EQ(FileBytes(after), row.bytes) << "the file as it was";
        else
            EXPECT_FALSE(fs::exists(after));
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, HighScoreFileRow, ::testing::ValuesIn(HighScoreRows()),
                         [](const auto& row) { return std::string(row.param.name); });

// --- the clock's wrap ----------------------------------------------------

// The intro started three seconds before the 31-bit clock wraps, on displays
// of several speeds: it lasts its six seconds all the same, and each frame
// sleeps what its display left of 16 ms, the frame across the wrap too.
TEST(ClockWrap, IntroAndPacingRunThroughTheWrapAsAnywhereElse)
{
    for (const int msPerPresent : {0, 5, 15, 16, 17, 40}) {
        SCOPED_TRACE(::testing::Message() << msPerPresent << " ms a present");
        TempFolder folder;
        RestartProgramState();
        HeadlessKit kit;
        UseKit(&kit);
        CGame game;
        constexpr int kSPump = 5;
        kit.msPerPresent = msPerPresent;
        kit.clock = kClockMask - 3000 - 5 * std::max(16, msPerPresent);
        lastFrameTime = kit.clock;
        int playFrom = -1;
        std::int32_t clockAtS = 0;
        kit.onPump = [&](HeadlessKit& k) {
            const int pump = k.pumps - 1;
            k.pad = pump >= kSPump && pump < kSPump + 3 ? kPadStart : 0;
            if (pump == kSPump) clockAtS = k.clock;
            if (playFrom < 0 && game.state == kStatePlay) playFrom = pump;
            if (playFrom >= 0 && pump == playFrom + 2) k.quitAtPump = pump;
        };
        EXPECT_EQ(game.Run(), 0);
        UseKit(nullptr);

        const int step = std::max(16, msPerPresent);
        ASSERT_GT(playFrom, 0) << "play never began";
        EXPECT_LT(kit.clock, clockAtS) << "the clock did not wrap";
        // Frame kSPump starts the intro; the first frame more than 6000 ms after it ends it.
        EXPECT_EQ(playFrom - kSPump - 1, 6000 / step + 1);
        const std::vector<int> sleeps(kit.sleeps.size(), 16 - msPerPresent);
        if (msPerPresent < 16)
            EXPECT_EQ(kit.sleeps, sleeps);
        else
            EXPECT_TRUE(kit.sleeps.empty()) << kit.sleeps.front();
        EXPECT_EQ(kit.sleeps.size(), msPerPresent < 16 ? static_cast<std::size_t>(kit.presents) : 0u);
    }
}

}  // namespace
