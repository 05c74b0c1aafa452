// Start-up, the main loop and shut-down; the state-change and music rules.
#include "game_fixture.h"
#include "temp_folder.h"

#include <fstream>
#include <vector>

namespace {

using Sound = HeadlessKit::SoundEvent;
using HeadlessKit::SoundCall::Start;
using HeadlessKit::SoundCall::Stop;

// Drives CGame::Run end to end on a headless kit and checks the order of start-up calls, the
// high-score file left behind, and how a failed kit start, a failed load or a failed save ends the
// run and sets the exit status. The free tests then check frame pacing and the state and music
// rules through the shared GameTest fixture. RunTest installs its own kit in SetUp and removes it
// in TearDown, so the CGame that Run builds always meets a kit that is in place. The kit's
// quitAtPump, keysDown and failing-file settings decide how each run ends.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Puts the file-level variables back to their start values so one test's scroll, music and
        // sound list cannot leak into the next.
        RestartProgramState();
        UseKit(&kit);
    }
    // Unhooks the kit before the fixture destroys it.
    void TearDown() override { UseKit(nullptr); }

    void Run()
    {
        CGame game;
        // 0 after a clean end, 1 after any of the failures tested here.
        exitStatus = game.Run();
        finalState = game.state;
    }

    TempFolder folder;
    HeadlessKit kit;
    // Both start at -1, a value no test expects, so a result that Run never set fails.
    int finalState = -1;
    int exitStatus = -1;
};

TEST_F(RunTest, StartsUpInOrderAndEndsThroughSaveAndKitEnd)
{
    // The kit reports quit at its second pump, so two frames are presented first; presents are
    // counted apart from the calls listed below.
    kit.quitAtPump = 2;
    Run();
    const std::vector<std::string> expected = {"SetWindowTitle(ZORBLATS)",
                                               "UseIconResource(101)",
                                               "SetScreenMode(640, 448, 32, 60)",
                                               "ChangeWindowMode(1)",
                                               "KitInit()",
                                               "ShowMouseCursor(0)",
                                               "MoveMouseCursor(0, 0)",
                                               "SeedRandom(10)",
                                               "SelectDrawTarget(-2)",
                                               "CreateFontToHandle(メイリオ, 24, 9, 2)",
                                               "LoadImageFromResource(101, PNG)",
                                               "KitEnd()"};
    EXPECT_EQ(kit.calls, expected);
    EXPECT_EQ(kit.presents, 2);
    EXPECT_TRUE(std::filesystem::exists("zorblats0.dat"));
    EXPECT_TRUE(kit.messageBoxes.empty());
    EXPECT_TRUE(kit.sounds.empty()) << "the first title is silent";
    EXPECT_EQ(exitStatus, 0);
}

TEST_F(RunTest, KitThatDoesNotStartEndsTheRunAtOnce)
{
    // KitInit fails, so the run stops at once: nothing is loaded, no high-score file is created,
    // and no message box is shown.
    kit.initAnswer = -1;
    Run();
    EXPECT_EQ(kit.calls.back(), "KitInit()");
    EXPECT_TRUE(kit.soundsOpened.empty());
    EXPECT_FALSE(std::filesystem::exists("zorblats0.dat"));
    EXPECT_TRUE(kit.messageBoxes.empty());
    EXPECT_EQ(exitStatus, 1);
}

TEST_F(RunTest, FailedLoadShowsLoadErrorAndRunsNothingMore)
{
    // The fourth sound fails to open, so the message box is the last kit call, with no pump, no
    // present and no KitEnd, and only the three sounds before it are listed.
    kit.failingSounds = {"zorblats4.dat"};
    kit.quitAtPump = 5;
    Run();
    ASSERT_EQ(kit.messageBoxes.size(), 1u);
    EXPECT_EQ(kit.messageBoxes[0].first, "LOAD FILE ERROR");
    EXPECT_EQ(kit.messageBoxes[0].second, "MESSAGE");
    EXPECT_EQ(kit.calls.back(), "MessageBoxA(LOAD FILE ERROR, MESSAGE)") << "no KitEnd after a failed load";
    EXPECT_EQ(kit.pumps, 0);
    EXPECT_EQ(kit.presents, 0);
    const std::vector<std::string> opened = {"zorblats1.dat", "zorblats2.dat", "zorblats3.dat", "zorblats4.dat"};
    EXPECT_EQ(kit.soundsOpened, opened);
    EXPECT_EQ(soundList.size(), 3u);
    EXPECT_EQ(exitStatus, 1);
}

TEST_F(RunTest, FailedSaveShowsSaveErrorAndStillEndsTheKit)
{
    // One pass, then quit, so the failure comes only from the save at exit.
    kit.quitAtPump = 1;
    // A folder where the file should be: it can be neither read as a record nor replaced.
    std::filesystem::create_directory("zorblats0.dat");
    Run();
    ASSERT_EQ(kit.messageBoxes.size(), 1u);
    EXPECT_EQ(kit.messageBoxes[0].first, "SAVE FILE ERROR");
    EXPECT_EQ(kit.messageBoxes[0].second, "MESSAGE");
    EXPECT_EQ(kit.calls.back(), "KitEnd()");
    EXPECT_EQ(exitStatus, 1) << "a high score that could not be kept is no success";
}

TEST_F(RunTest, EscHeldAtTheFirstPassDrawsNothingButStillSaves)
{
    // Escape held from the start ends the loop before the first present, yet the exit path still
    // runs the save.
    kit.keysDown = {kScanEscape};
    Run();
    EXPECT_EQ(kit.presents, 0);
    EXPECT_EQ(kit.calls.back(), "KitEnd()");
    // Load created the file holding 0; only the save at exit writes the 500 shown.
    std::ifstream file("zorblats0.dat", std::ios::binary);
    unsigned char first[4] = {};
    file.read(reinterpret_cast<char*>(first), sizeof first);
    EXPECT_EQ(std::vector<unsigned char>(first, first + 4), (std::vector<unsigned char>{0xf4, 0x01, 0, 0}));
}

TEST_F(RunTest, ClosingTheWindowEndsTheLoopAtTheNextPump)
{
    // Quit is seen at the third pump, after three presents, and the loop never left the title.
    kit.quitAtPump = 3;
    Run();
    EXPECT_EQ(kit.presents, 3);
    EXPECT_EQ(finalState, kStateTitle);
}

TEST(PacingTest, TopsEachPassUpTo16MillisecondsAcrossTheWrap)
{
    struct Case {
        std::int32_t lastEnd, now, wait;
    };
    // The wait is 16 minus the time since the last end, and 0 once 16 or more have passed: 1010 -
    // 1000 = 10 gives 6. From 0x7fffffff to 0 counts as 1 ms and leaves 15, while 5 to 0x7ffffff0
    // is far over 16 and gives 0.
    const Case cases[] = {
        {1000, 1010, 6},  {1000, 1000, 16}, {1000, 1016, 0}, {1000, 1017, 0},
        {1000, 5000, 0},  {0, 3, 13},       // first pass of a run whose clock reads 3
        {0x7ffffffa, 4, 6},                  // 10 ms across the wrap
        {0x7fffffff, 0, 15}, {5, 0x7ffffff0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PacingWait(c.lastEnd, c.now), c.wait) << c.lastEnd << " -> " << c.now;
}

TEST_F(GameTest, MainLoopSleepsOnlyWhatTheFrameLeftOfItsSixteenMilliseconds)
{
    // The present takes 10 ms from 1000, so the loop sleeps 6 to reach 1016.
    kit.msPerPresent = 10;
    lastFrameTime = kit.clock = 1000;
    Frame();
    ASSERT_EQ(kit.sleeps, std::vector<int>{6});
    // 20 ms is over budget, so no sleep is added and lastFrameTime lands on 1016 + 20 = 1036.
    kit.msPerPresent = 20;
    Frame();
    EXPECT_EQ(kit.sleeps, std::vector<int>{6});
    EXPECT_EQ(lastFrameTime, 1036);
}

TEST_F(GameTest, RequestingTheCurrentStateChangesNothing)
{
    game->state = kStatePlay;
    game->stateTime = 123;
    kit.clock = 5000;
    game->ChangeState(kStatePlay);
    EXPECT_EQ(game->stateTime, 123);
    EXPECT_TRUE(kit.sounds.empty());

    game->ChangeState(kStateMiss);
    EXPECT_EQ(game->state, kStateMiss);
    // A real change stamps stateTime with the kit's clock at that moment.
    EXPECT_EQ(game->stateTime, 5000);
    EXPECT_TRUE(kit.sounds.empty()) << "only entering play touches the music";
}

TEST_F(GameTest, EnteringPlayReplacesOtherMusicAndLetsThePlayMusicPlayOn)
{
    // Marks the intro music as playing, so entering play must stop it first.
    currentMusic = SoundOf(kSoundIntroMusic);
    game->ChangeState(kStatePlay);
    const std::vector<Sound> replaced = {{Stop, SoundOf(kSoundIntroMusic), 0, 0},
                                         {Start, SoundOf(kSoundPlayMusic), kPlayLoop, 1}};
    EXPECT_EQ(kit.sounds, replaced);

    game->ChangeState(kStateMiss);
    // currentMusic is already the play music, so coming back to play after a miss adds no stop or
    // start.
    game->ChangeState(kStatePlay);
    EXPECT_EQ(kit.sounds, replaced) << "a continue lets the play music play on";
}

TEST_F(GameTest, FirstMusicStopsTheNoneThatPlays)
{
    // The -1 that RestartProgramState leaves in currentMusic is still passed to Stop before the
    // looped play music starts.
    game->PlayMusic();
    const std::vector<Sound> expected = {{Stop, -1, 0, 0}, {Start, SoundOf(kSoundPlayMusic), kPlayLoop, 1}};
    EXPECT_EQ(kit.sounds, expected);
    EXPECT_EQ(currentMusic, SoundOf(kSoundPlayMusic));
}

}  // namespace
