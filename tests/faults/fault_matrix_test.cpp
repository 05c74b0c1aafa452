// What goes wrong around the game: its sound files and its high-score file,
// met by the whole program's run on the SDL face; and the clock's wrap met by
// the main loop on the headless double. Each row: nothing lost, the right
// message or a clear error, no crash.
#include "run_in_child.h"

#include "../game/game_fixture.h"
#include "../game/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// --- the six sound files --------------------------------------------------

enum class Content { Missing, Empty, CutShort, Garbage, Folder, DevZero, DevUrandom, Fifo, HugeSparseWav, Valid };

// The address space a run may take, fault or none.
constexpr rlim_t kMemoryBound = rlim_t{768} << 20;

// One run of the game, either with one sound file replaced by a fault or with all six holding one
// valid format; name becomes the test's name.
struct SoundRow {
    std::string name;
    int slot;             // the file that differs; every other one holds pcm16.wav
    Content content;
    const char* fixture;  // for Valid rows, which all six files then hold
};

// Nine faults for each of the six slots give 54 failing rows, then five Valid rows with slot 0,
// one per format fixture: 59 rows in all.
std::vector<SoundRow> SoundRows()
{
    std::vector<SoundRow> rows;
    const std::pair<Content, const char*> faults[] = {{Content::Missing, "Missing"},
                                                      {Content::Empty, "Empty"},
                                                      {Content::CutShort, "CutShortOgg"},
                                                      {Content::Garbage, "Garbage"},
                                                      {Content::Folder, "AFolder"},
                                                      {Content::DevZero, "LinkToDevZero"},
                                                      {Content::DevUrandom, "LinkToDevUrandom"},
                                                      {Content::Fifo, "AFifo"},
                                                      {Content::HugeSparseWav, "HugeSparseWav"}};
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

// Lets gtest print a row by its name rather than as raw bytes.
void PrintTo(const SoundRow& row, std::ostream* out) { *out << row.name; }

class SoundFileRow : public ::testing::TestWithParam<SoundRow> {};

TEST_P(SoundFileRow, LoadsOrStopsWithTheLoadErrorNamingTheFile)
{
    const SoundRow& row = GetParam();
    PlayFolder folder;
    // All six sounds are laid from one fixture first; a fault row then removes only its own slot
    // and puts the fault there, which for Missing leaves nothing.
    folder.LinkSounds(folder.path(), row.content == Content::Valid ? row.fixture : "pcm16.wav");
    const fs::path file = folder.path() / PlayFolder::SoundName(row.slot);
    if (row.slot != 0) {
        fs::remove(file);
        switch (row.content) {
        case Content::Empty: fs::copy_file(FixtureSound("empty.bin"), file); break;
        case Content::CutShort: fs::copy_file(FixtureSound("truncated.ogg"), file); break;
        case Content::Garbage: fs::copy_file(FixtureSound("garbage.bin"), file); break;
        case Content::Folder: fs::create_directory(file); break;
        case Content::DevZero: fs::create_symlink("/dev/zero", file); break;
        case Content::DevUrandom: fs::create_symlink("/dev/urandom", file); break;
        case Content::Fifo: ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); break;
        case Content::HugeSparseWav:
            fs::copy_file(FixtureSound("pcm16.wav"), file);
            // Extending without writing leaves a sparse file: huge in size, yet it takes almost no
            // disk.
            fs::resize_file(file, std::uintmax_t{2200} << 20);  // far past the bound, and past what an int holds
            break;
        default: break;
        }
    }

    // A file read to its end would reach the bound and end the run with
    // std::bad_alloc; the game's own need is a small part of it.
    const auto boundMemory = [] {
#ifdef __SANITIZE_ADDRESS__
        return 0;  // AddressSanitizer's shadow memory alone takes terabytes of address space
#endif
        // Soft and hard limit alike, so the game cannot raise its own bound again.
        const rlimit bound{kMemoryBound, kMemoryBound};
        return setrlimit(RLIMIT_AS, &bound) == 0 ? 0 : kRowImpossible;
    };
    const RunOutcome run = RunGameInChild(folder.path(), boundMemory);
    const fs::path highScore = folder.path() / "zorblats0.dat";
    if (row.content == Content::Valid) {
        EXPECT_EQ(run.exitCode, 0);
        // The streamed front() is evaluated only when the expectation fails, that is, when lines
        // exist.
        EXPECT_TRUE(run.stderrLines.empty()) << run.stderrLines.front();
        EXPECT_EQ(FileBytes(highScore), Record(500)) << "the panel's 500, saved at the end";
        return;
    }
    EXPECT_EQ(run.exitCode, 1);
    // ASSERT, so the indexing below never runs past the lines there are.
    ASSERT_EQ(run.stderrLines.size(), 2u) << ::testing::PrintToString(run.stderrLines);
    const std::string cause = "zorblats: cannot load the sound " + PlayFolder::SoundName(row.slot) + ": ";
    // rfind(cause, 0) == 0 holds exactly when the line starts with cause, which names the faulting
    // file.
    EXPECT_EQ(run.stderrLines[0].rfind(cause, 0), 0u) << run.stderrLines[0];
    EXPECT_GT(run.stderrLines[0].size(), cause.size()) << "no cause given";
    EXPECT_EQ(run.stderrLines[1], "MESSAGE: LOAD FILE ERROR");
    EXPECT_EQ(FileBytes(highScore), Record(0)) << "the missing high score was made before the sounds, and never saved";
    // Every sound entry must still exist. symlink_status looks at the entry, not its target, so a
    // link to a device or a folder counts; only the removed Missing slot is excused.
    for (int k = 1; k <= 6; ++k) {
        if (k == row.slot && row.content == Content::Missing) continue;
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder.path() / PlayFolder::SoundName(k)))) << "sound " << k << " lost";
    }
}

// Each case is named after row.name, which must stay unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Faults, SoundFileRow, ::testing::ValuesIn(SoundRows()),
                         [](const auto& row) { return row.param.name; });

// --- the high-score file --------------------------------------------------

// The folder of the record: its mount, and for rows run as the player, whose the folder and the record are.
enum class Folder { Writable, ReadOnly, Full, OfAnotherUser, StickyOfAnotherUser, PlayersWithARecordOfAnother };
// How zorblats0.dat itself is laid in the play folder.
enum class Shape { File, SymbolicLink, LinkToNothing, HardLink, LinkToADevice, Fifo };

// Modes are compared after the run with the record's own bits, so a save must keep them.
const fs::perms kWritable =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
const fs::perms kWriteProtected = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
const fs::perms kWritableByAll = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
constexpr uid_t kPlayer = 65534;  // nobody: a user whom permission bits bind, as they bind a player

// With says empty, a row expects exit 0, no stderr and Record(saved) in the record. Otherwise it
// expects exit 1, those lines in order and then the save error box, with a present record left as
// it was.
struct HighScoreRow {
    const char* name;
    std::vector<unsigned char> bytes;  // the record at the start
    bool present = true;                // a record, in a regular file
    fs::perms mode = kWritable;
    Folder folder = Folder::Writable;
    Shape shape = Shape::File;
    bool asPlayer = false;
    bool leftovers = false;             // temporary files of killed saves beside it
    std::vector<const char*> says = {}; // a part of each stderr line before the box; none: it saves
    std::int32_t saved = 0;             // what the save leaves
};

// Rows whose record cannot be read at start expect two lines: the read's cause, then
// unreadAtStart, since the save then refuses to replace the record. Designated initializers must
// follow HighScoreRow's member order.
std::vector<HighScoreRow> HighScoreRows()
{
    const char* const unreadAtStart =
        "cannot save the high score: zorblats0.dat could not be read at start, so its record is kept";
    return {
        {.name = "Missing", .bytes = {}, .present = false, .saved = 500},
        {.name = "ShortTwoBytes", .bytes = Record(10000, 2), .saved = 10000},
        {.name = "LongerThanARecord", .bytes = Record(12345, 64, 0xee), .saved = 12345},
        {.name = "Negative", .bytes = Record(-7), .saved = -7},
        {.name = "HundredThousand", .bytes = Record(100000), .saved = 100000},
        {.name = "Largest", .bytes = Record(0x7fffffff), .saved = 0x7fffffff},
        {.name = "WriteProtected", .bytes = Record(300), .mode = kWriteProtected,
         .says = {"cannot save the high score: zorblats0.dat is marked read-only"}},
        {.name = "InAReadOnlyFolder", .bytes = Record(300), .folder = Folder::ReadOnly,
         .says = {"cannot save the high score: cannot write zorblats0.dat: Read-only file system"}},
        {.name = "MissingInAReadOnlyFolder", .bytes = {}, .present = false, .folder = Folder::ReadOnly,
         .says = {"cannot save the high score: cannot create zorblats0.dat: Read-only file system"}},
        {.name = "InAFullFolder", .bytes = Record(1000, 64, 0xee), .folder = Folder::Full, .saved = 1000},
        {.name = "InAFolderThePlayerCannotWrite", .bytes = Record(700, 20, 0xee), .mode = kWritableByAll,
         .folder = Folder::OfAnotherUser, .asPlayer = true, .saved = 700},
        {.name = "InAStickyFolderOfAnotherUser", .bytes = Record(700, 20, 0xee), .mode = kWritableByAll,
         .folder = Folder::StickyOfAnotherUser, .asPlayer = true, .saved = 700},
        {.name = "OfAnotherUserInThePlayersFolder", .bytes = Record(700, 20, 0xee), .mode = kWritableByAll,
         .folder = Folder::PlayersWithARecordOfAnother, .asPlayer = true, .saved = 700},
        {.name = "ThroughASymbolicLink", .bytes = Record(700, 20, 0xee), .mode = kOwnerOnly,
         .shape = Shape::SymbolicLink, .saved = 700},
        {.name = "ThroughALinkToNothing", .bytes = {}, .present = false, .shape = Shape::LinkToNothing, .saved = 500},
        {.name = "ThroughAHardLink", .bytes = Record(700, 20, 0xee), .shape = Shape::HardLink, .saved = 700},
        {.name = "LinkToADevice", .bytes = {}, .present = false, .shape = Shape::LinkToADevice,
         .says = {"cannot read the high score: zorblats0.dat is not a regular file", unreadAtStart}},
        {.name = "AFifo", .bytes = {}, .present = false, .shape = Shape::Fifo,
         .says = {"cannot read the high score: zorblats0.dat is not a regular file", unreadAtStart}},
        {.name = "RecordThePlayerCannotRead", .bytes = Record(40000), .mode = fs::perms::owner_write, .asPlayer = true,
         .says = {"cannot read the high score: cannot open zorblats0.dat: Permission denied", unreadAtStart}},
        {.name = "LeftoversOfKilledSaves", .bytes = Record(800, 20, 0xee), .leftovers = true, .saved = 800},
    };
}

// A folder of its own in a mount namespace of the child's own: a tmpfs,
// then read-only or filled to the last byte.
int MountFolder(const HighScoreRow& row, const PlayFolder& folder)
{
    // A private copy of the mount tree with propagation cut, so the tmpfs below stays inside this
    // child and is gone with it.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return kRowImpossible;
    const std::string at = folder.path().string();
    // 64 KiB fills quickly. The sounds and the record are laid after mounting, since the mount
    // hides what the folder held.
    if (mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") != 0) return kRowImpossible;
    folder.LinkSounds(folder.path());
    if (row.present) WriteBytes(folder.path() / "zorblats0.dat", row.bytes);
    // Remounted read-only only after the record is written, so the record exists but cannot
    // change.
    if (row.folder == Folder::ReadOnly) {
        if (mount("tmpfs", at.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) return kRowImpossible;
    } else {
        // Writes zero blocks until a write fails; only ENOSPC proves the tmpfs is full, and any
        // other stop makes the row impossible.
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

// Where the record itself lives: a symbolic link leads to another folder.
fs::path RecordFile(const HighScoreRow& row, const fs::path& play)
{
    // Both link rows keep the record as best.dat in the sibling folder elsewhere. For
    // LinkToNothing it is never written, so the link dangles.
    const bool linked = row.shape == Shape::SymbolicLink || row.shape == Shape::LinkToNothing;
    return linked ? play.parent_path() / "elsewhere" / "best.dat" : play / "zorblats0.dat";
}

// Forks a child that exits at once and reaps it, giving a process number that no running process
// holds until the number is reused.
pid_t GoneProcess()
{
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// The play folder, and the record, in the shape and with the owners the row gives.
void Lay(const HighScoreRow& row, const PlayFolder& folder)
{
    const fs::path play = folder.path();
    if (row.asPlayer)
        folder.CopySounds(play);
    else
        folder.LinkSounds(play);
    const fs::path record = RecordFile(row, play);
    switch (row.shape) {
    // Only a link to /dev/zero, with no record. Reading must refuse it as not a regular file
    // rather than read its endless zeros.
    case Shape::LinkToADevice: fs::create_symlink("/dev/zero", play / "zorblats0.dat"); break;
    case Shape::Fifo: mkfifo((play / "zorblats0.dat").c_str(), 0644); break;
    case Shape::SymbolicLink:
    case Shape::LinkToNothing:
        fs::create_directory(record.parent_path());
        // A relative target, resolved from the play folder; the test later expects it unchanged.
        fs::create_symlink("../elsewhere/best.dat", play / "zorblats0.dat");
        break;
    case Shape::HardLink:
    case Shape::File: break;
    }
    if (row.present) {
        WriteBytes(record, row.bytes);
        // The mode is set after writing, so a write-protected row still gets its bytes.
        fs::permissions(record, row.mode);
    }
    // A second name outside the play folder. The test later expects both names to stay one file
    // holding the saved record, so the save must write in place rather than replace the name.
    if (row.shape == Shape::HardLink) fs::create_hard_link(record, folder.aside() / "second.dat");
    if (row.leftovers) {
        // One leftover is named after a dead process and may be removed. The other is named after
        // process 1, which always runs, and must be kept.
        WriteBytes(play / ("zorblats0.dat." + std::to_string(GoneProcess()) + ".tmp"), Record(1));
        WriteBytes(play / "zorblats0.dat.1.tmp", Record(2));  // process 1 runs, and may be saving
    }
    if (!row.asPlayer) return;
    // Read and search for group and others, so the player can pass through aside.
    fs::permissions(folder.aside(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    // Only these two folders become the player's; the others stay root's, and the player cannot
    // create files in them.
    if (row.folder == Folder::Writable || row.folder == Folder::PlayersWithARecordOfAnother)
        chown(play.c_str(), kPlayer, kPlayer);
    // The record becomes the player's only for Writable. In StickyOfAnotherUser the folder is
    // writable by all but sticky, so the player may create files there yet may not remove or
    // rename over root's record.
    if (row.folder == Folder::Writable) {
        chown(record.c_str(), kPlayer, kPlayer);
    } else if (row.folder == Folder::StickyOfAnotherUser) {
        fs::permissions(play, fs::perms::all | fs::perms::sticky_bit);
    }
}

// Drops supplementary groups, then the group, then the user. The user goes last because after it
// the process could no longer change its groups.
int BecomePlayer()
{
    return setgroups(0, nullptr) == 0 && setresgid(kPlayer, kPlayer, kPlayer) == 0 &&
                   setresuid(kPlayer, kPlayer, kPlayer) == 0
               ? 0
               : kRowImpossible;
}

// Sorted names containing .tmp, or none when the folder is gone, so the list compares directly
// with the expected one.
std::vector<std::string> TemporaryFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void PrintTo(const HighScoreRow& row, std::ostream* out) { *out << row.name; }

class HighScoreFileRow : public ::testing::TestWithParam<HighScoreRow> {};

TEST_P(HighScoreFileRow, KeepsTheHighScoreOrSaysWhyItCouldNot)
{
    const HighScoreRow& row = GetParam();
    // Changing owners and users needs root; every other row runs as any user.
    if (row.asPlayer && geteuid() != 0) GTEST_SKIP() << "only root can run the game as another user";
    PlayFolder folder;
    // ReadOnly and Full rows are laid inside the child by MountFolder instead of by Lay.
    const bool mounted = row.folder == Folder::ReadOnly || row.folder == Folder::Full;
    // A mounted folder is gone with the child: it leaves a copy of itself beside.
    const fs::path play = mounted ? folder.aside() / "after" : folder.path();
    if (!mounted) Lay(row, folder);
    const std::function<int()> prepare = [&] {
        alarm(20);  // a start that blocks on the file ends as a failure
        if (mounted) return MountFolder(row, folder);
        return row.asPlayer ? BecomePlayer() : 0;
    };
    const std::function<void()> report = [&] {
        // Copied before the child's namespace goes, keeping links as links so the checks below
        // still see their targets.
        if (mounted) fs::copy(folder.path(), play, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    };

    const RunOutcome run = RunGameInChild(folder.path(), prepare, report);
    if (run.exitCode == kRowImpossible)
        GTEST_SKIP() << "this machine lets the test make no mount namespace, tmpfs or other user";
    ASSERT_NE(run.exitCode, -1) << "the game hung or crashed";

    // Exactly process 1's leftover must remain: the dead process's one must be removed, and the
    // save's own must not linger.
    const std::vector<std::string> stays = row.leftovers ? std::vector<std::string>{"zorblats0.dat.1.tmp"}
                                                         : std::vector<std::string>{};
    EXPECT_EQ(TemporaryFiles(play), stays) << "a temporary file was left, or one of a live process removed";
    const fs::path record = RecordFile(row, play);
    // Checked in the record's folder too, which differs from the play folder for the link rows.
    EXPECT_EQ(TemporaryFiles(record.parent_path()), stays);

    if (row.says.empty()) {
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.stderrLines.empty()) << run.stderrLines.front();
        EXPECT_EQ(FileBytes(record), Record(row.saved));
    } else {
        EXPECT_EQ(run.exitCode, 1) << "a high score that could not be kept is no success";
        ASSERT_EQ(run.stderrLines.size(), row.says.size() + 1) << ::testing::PrintToString(run.stderrLines);
        for (std::size_t i = 0; i < row.says.size(); ++i)
            EXPECT_EQ(run.stderrLines[i].rfind(std::string("zorblats: ") + row.says[i], 0), 0u) << run.stderrLines[i];
        EXPECT_EQ(run.stderrLines.back(), "MESSAGE: SAVE FILE ERROR");
        // A present record stays as it was. An absent plain one must not be created; for the other
        // shapes the name exists regardless.
        if (row.present) {
            EXPECT_EQ(FileBytes(record), row.bytes) << "the file as it was";
        } else if (row.shape == Shape::File) {
            EXPECT_FALSE(fs::exists(record));
        }
    }

    struct stat after {};
    // lstat, so the name itself is examined, not what it points to.
    lstat((play / "zorblats0.dat").c_str(), &after);
    switch (row.shape) {
    case Shape::SymbolicLink:
    case Shape::LinkToNothing: EXPECT_EQ(fs::read_symlink(play / "zorblats0.dat"), "../elsewhere/best.dat"); break;
    case Shape::LinkToADevice: EXPECT_EQ(fs::read_symlink(play / "zorblats0.dat"), "/dev/zero"); break;
    case Shape::Fifo: EXPECT_TRUE(S_ISFIFO(after.st_mode)); break;
    case Shape::HardLink:
        // Two links mean the save wrote into the same file rather than putting a new file under
        // the name.
        EXPECT_EQ(after.st_nlink, 2u) << "the hard link was parted";
        EXPECT_EQ(FileBytes(folder.aside() / "second.dat"), Record(row.saved)) << "the other name sees the old record";
        break;
    case Shape::File: break;
    }
    if (row.present) {
        struct stat kept {};
        ASSERT_EQ(stat(record.c_str(), &kept), 0);
        // All permission bits, the sticky and set-id ones included, must equal the row's mode.
        EXPECT_EQ(kept.st_mode & 07777, static_cast<unsigned>(row.mode)) << "the file's own mode";
        // Root owns every record except the one handed to the player in Writable.
        EXPECT_EQ(kept.st_uid, row.asPlayer && row.folder == Folder::Writable ? kPlayer : 0u) << "its owner";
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
    // From presents that take no time to ones of 40 ms, with 15, 16 and 17 around the 16 ms frame.
    for (const int msPerPresent : {0, 5, 15, 16, 17, 40}) {
        SCOPED_TRACE(::testing::Message() << msPerPresent << " ms a present");
        TempFolder folder;
        RestartProgramState();
        HeadlessKit kit;
        UseKit(&kit);
        CGame game;
        constexpr int kSPump = 5;
        kit.msPerPresent = msPerPresent;
        // The five pumps before Start bring the clock to three seconds before the wrap. With 40 ms
        // presents it starts at kClockMask - 3200, and five 40 ms frames reach kClockMask - 3000.
        kit.clock = kClockMask - 3000 - 5 * std::max(16, msPerPresent);
        // Set to the starting clock so the first frame's elapsed time is measured from it.
        lastFrameTime = kit.clock;
        int playFrom = -1;
        std::int32_t clockAtS = 0;
        // Runs on each pump, counted from 0. It holds Start for pumps 5 to 7, records the clock at
        // pump 5, notes the pump where play begins, and quits two pumps later.
        kit.onPump = [&](HeadlessKit& k) {
            const int pump = k.pumps - 1;
            k.pad = pump >= kSPump && pump < kSPump + 3 ? kPadStart : 0;
            if (pump == kSPump) clockAtS = k.clock;
            if (playFrom < 0 && game.state == kStatePlay) playFrom = pump;
            if (playFrom >= 0 && pump == playFrom + 2) k.quitAtPump = pump;
        };
        EXPECT_EQ(game.Run(), 0);
        UseKit(nullptr);

        // A frame lasts the 16 ms pacing or the present's time, whichever is longer.
        const int step = std::max(16, msPerPresent);
        ASSERT_GT(playFrom, 0) << "play never began";
        EXPECT_LT(kit.clock, clockAtS) << "the clock did not wrap";
        // Frame kSPump starts the intro; the first frame more than 6000 ms after it ends it.
        EXPECT_EQ(playFrom - kSPump - 1, 6000 / step + 1);
        // Each frame should sleep 16 ms less the present's time: 11 ms at 5 ms, 16 ms at 0.
        const std::vector<int> sleeps(kit.sleeps.size(), 16 - msPerPresent);
        if (msPerPresent < 16)
            EXPECT_EQ(kit.sleeps, sleeps);
        else
            EXPECT_TRUE(kit.sleeps.empty()) << kit.sleeps.front();
        // One sleep per present when presents take under 16 ms, none otherwise. This is checked
        // apart from the values, since an empty list of sleeps would pass that comparison.
        EXPECT_EQ(kit.sleeps.size(), msPerPresent < 16 ? static_cast<std::size_t>(kit.presents) : 0u);
    }
}

}  // namespace
