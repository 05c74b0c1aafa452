// The title: the stage at rest, the prompt, the credits and the six-second intro.
#include "game_fixture.h"

#include <string>
#include <vector>

namespace {

using Draw = HeadlessKit::Draw;
using Sound = HeadlessKit::SoundEvent;
using Text = HeadlessKit::Text;
using HeadlessKit::SoundCall::Start;
using HeadlessKit::SoundCall::Stop;

// Fixture helpers that build the exact text list a frame should show and drive frames at chosen
// clock readings; each helper sets the kit's inputs before calling Frame, so Frame sees them.
class TitleTest : public GameTest {
protected:
    std::vector<Text> Credits() const
    {
        // The three credit lines, each centred, at y 250, 280 and 310.
        return {Centred("ZORBLATS ver.1.5", 250), Centred("LEFT RIGHT move   Z fire", 280),
                Centred("P pause   ESC quit", 310)};
    }

    // Builds the expected kit.texts for one frame. The prompt comes first, then the credits, and
    // vector equality compares order, so this order must match the game's. With both flags false
    // it gives an empty list, which the intro checks rely on.
    std::vector<Text> TextsOf(bool prompt, bool credits) const
    {
        std::vector<Text> texts;
        if (prompt) texts.push_back(Centred("push [S] key", 350));
        if (credits)
            for (const Text& line : Credits()) texts.push_back(line);
        return texts;
    }

    void FrameAt(std::int64_t clock)
    {
        // Masks the 64-bit reading so a case can pass a stamp plus elapsed time that runs past the
        // top of the clock and still get the wrapped value. For example, kClockMask - 6000 plus
        // 6001 is kClockMask + 1, which masks to 0.
        kit.clock = static_cast<std::int32_t>(clock & kClockMask);
        Frame();
    }

    // The title as the game enters it: the intro not yet started.
    void EnterTitle()
    {
        game->state = kStateTitle;
        // Cleared as well as the state; otherwise an intro started by an earlier case would still
        // count as running when the next case begins.
        introStarted = false;
    }

    // S held for one frame at the given clock reading, then released.
    void StartIntroAt(std::int64_t clock)
    {
        kit.pad = kPadStart;
        FrameAt(clock);
        // Released after the one frame, so later frames do not see S again.
        kit.pad = 0;
    }
};

TEST_F(TitleTest, ShowsTheComingStageAtRestWithoutShotsOrSaucer)
{
    // Records the title must leave undrawn even if something had left them set.
    game->player.shots[0] = {kFlying, 300, 200};
    // Stale records that the title must neither draw nor move.
    game->fleet.alienShots[0] = {kFlying, 100, 300};
    game->saucer.state = kAlive;

    Frame();
    ASSERT_GE(kit.draws.size(), 3u);
    // The star field is drawn twice, at y -448 and at y 0, and both come before everything else.
    EXPECT_EQ(kit.draws[0], (Draw{ImageHandle(kImageStarField), 0, -448}));
    EXPECT_EQ(kit.draws[1], (Draw{ImageHandle(kImageStarField), 0, 0}));
    EXPECT_EQ(kit.draws[2].image, ImageHandle(kImageStageLabel)) << "the panel comes right after the star field";
    EXPECT_EQ(DrawsOf(kImageCannon), (std::vector<Draw>{{ImageHandle(kImageCannon), kCannonStartX, kCannonY}}));

    // Takes the cannon's place in the draw list, so the iterator comparison below checks drawing
    // order rather than just presence.
    const auto cannonAt = std::find(kit.draws.begin(), kit.draws.end(), DrawsOf(kImageCannon).front());
    const auto firstAlienAt = std::find_if(kit.draws.begin(), kit.draws.end(),
                                           [](const Draw& d) { return d.image == ImageHandle(kImageAlien); });
    EXPECT_LT(cannonAt, firstAlienAt) << "the formation is drawn after the cannon";
    // Every alien in the formation is drawn exactly once.
    EXPECT_EQ(DrawsOf(kImageAlien).size(), static_cast<std::size_t>(kAlienCount));

    // Covers both pictures of each saucer (the image and the image + 1) and both kinds of shot.
    for (int image : {kImageSaucer, kImageSaucer + 1, kImageRedSaucer, kImageRedSaucer + 1, kImagePlayerShot,
                      kImageAlienShot}) {
        SCOPED_TRACE(image);
        EXPECT_TRUE(DrawsOf(image).empty());
    }
    // The shot positions are unchanged, so the title does not update shots even when their state
    // says they are flying.
    EXPECT_EQ(game->player.shots[0].y, 200) << "no shot moves on the title";
    EXPECT_EQ(game->fleet.alienShots[0].y, 300);
}

TEST_F(TitleTest, FormationAnimatesInPlaceAndNeverFires)
{
    const CAlienFleet before = game->fleet;
    // After 31 frames every alien is drawn with kImageAlien + 1, while no alien has moved.
    for (int frame = 0; frame < 31; ++frame) Frame();

    EXPECT_EQ(DrawsOf(kImageAlien + 1).size(), static_cast<std::size_t>(kAlienCount))
        << "the 31st title frame shows the other picture";
    for (int i = 0; i < kAlienCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(game->fleet.aliens[i].x, before.aliens[i].x);
        EXPECT_EQ(game->fleet.aliens[i].y, before.aliens[i].y);
    }
    // No random draw is made, so the fire draw never ran and every alien shot stays free.
    EXPECT_EQ(kit.randomDraws, 0);
    for (const Shot& shot : game->fleet.alienShots) EXPECT_EQ(shot.state, kFree);
}

TEST_F(TitleTest, CannonKeepsItsPowerUpOnTheTitleAfterAStageClear)
{
    // S pressed on the stage clear moves the game to the title. The powered cannon image set here
    // must still be the one drawn there.
    game->state = kStateStageClear;
    game->player.image = kImagePoweredCannon;
    kit.pad = kPadStart;
    Frame();
    ASSERT_EQ(game->state, kStateTitle);
    kit.pad = 0;

    Frame();
    EXPECT_EQ(DrawsOf(kImagePoweredCannon),
              (std::vector<Draw>{{ImageHandle(kImagePoweredCannon), kCannonStartX, kCannonY}}));
    EXPECT_TRUE(DrawsOf(kImageCannon).empty());
}

TEST_F(TitleTest, FirstTitleShowsTheCreditsUntilSAndTheIntroHidesThePrompt)
{
    struct Step {
        const char* what;
        int pad;
        bool vHeld;
        bool prompt;
        bool credits;
    };
    const Step steps[] = {
        {"first title", 0, false, true, true},
        {"first title, V held", 0, true, true, true},
        {"S starts the intro and ends the credits", kPadStart, false, false, false},
        {"intro", 0, false, false, false},
        {"intro, V held", 0, true, false, true},
        {"intro, S and V held", kPadStart, true, false, true},
        {"intro, S held", kPadStart, false, false, false},
    };
    // The clock advances 500 ms before each step, giving 1500, 2000 and so on up to 4500. S comes
    // at 2500, so the last step is only 2000 ms into the intro and the state stays on the title
    // throughout.
    std::int32_t clock = 1000;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        kit.pad = step.pad;
        kit.keysDown.clear();
        if (step.vHeld) kit.keysDown.insert(kScanV);
        FrameAt(clock += 500);
        EXPECT_EQ(game->state, kStateTitle);
        EXPECT_EQ(DrawsOf(kImageStarField).size(), 2u) << "the scene stays up all through the intro";
        // The prompt shows only before S. The credits show on the first title until S, and after
        // that only while V is held.
        EXPECT_EQ(kit.texts, TextsOf(step.prompt, step.credits));
    }
}

TEST_F(TitleTest, LaterTitlesShowTheCreditsOnlyWhileVIsHeld)
{
    StartIntroAt(0);
    FrameAt(6001);
    ASSERT_EQ(game->state, kStatePlay);
    // A second visit to the title, after play: the credits are now off unless V is held.
    game->ChangeState(kStateTitle);

    Frame();
    EXPECT_EQ(kit.texts, TextsOf(true, false));
    kit.keysDown = {kScanV};
    Frame();
    EXPECT_EQ(kit.texts, TextsOf(true, true));
    kit.keysDown.clear();
    Frame();
    EXPECT_EQ(kit.texts, TextsOf(true, false));
}

TEST_F(TitleTest, WithoutSTheTitleStaysHoweverLongItShows)
{
    // Without S, no clock reading ends the title, up to the largest one, kClockMask. The last
    // check confirms no music is started either.
    for (std::int32_t clock : {6001, 6500, 100000, kClockMask}) {
        SCOPED_TRACE(clock);
        FrameAt(clock);
        EXPECT_EQ(game->state, kStateTitle);
        EXPECT_EQ(kit.texts, TextsOf(true, true));
    }
    EXPECT_TRUE(kit.sounds.empty());
}

TEST_F(TitleTest, SStartsTheIntroMusicAndStampsTheIntroStart)
{
    struct Case {
        const char* what;
        std::int32_t musicBefore;
    };
    const Case cases[] = {
        {"first title: no music yet", -1},
        {"title after play: the play music gives way", SoundOf(kSoundPlayMusic)},
    };
    // In both cases the previous music is stopped first, even the -1 of the first title, and then
    // the intro music starts looped. The intro start is stamped with the clock reading of the S
    // frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterTitle();
        currentMusic = c.musicBefore;
        game->stateTime = 0;
        kit.sounds.clear();

        StartIntroAt(12345);
        const std::vector<Sound> expected = {{Stop, c.musicBefore, 0, 0}, {Start, SoundOf(kSoundIntroMusic), kPlayLoop, 1}};
        EXPECT_EQ(kit.sounds, expected);
        EXPECT_EQ(currentMusic, SoundOf(kSoundIntroMusic));
        EXPECT_EQ(game->stateTime, 12345);
        EXPECT_EQ(game->state, kStateTitle);
        EXPECT_EQ(game->showCredits, 0);
    }
}

TEST_F(TitleTest, SStillHeldOnEnteringTheTitleStartsTheIntroInItsFirstFrame)
{
    struct Case {
        const char* what;
        std::int32_t from;
        std::int32_t lives;
    };
    const Case cases[] = {
        {"from stage clear", kStateStageClear, 3},
        {"from game over", kStateMiss, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        introStarted = false;
        game->state = c.from;
        game->score.lives = c.lives;
        currentMusic = SoundOf(kSoundPlayMusic);
        kit.sounds.clear();
        kit.pad = kPadStart;

        // S held on entry: the frame that changes the state makes no sound. The next frame, at
        // 2000, starts the intro and stamps it with that reading.
        FrameAt(1000);
        ASSERT_EQ(game->state, kStateTitle);
        EXPECT_TRUE(kit.sounds.empty());
        FrameAt(2000);
        EXPECT_EQ(game->stateTime, 2000);
        const std::vector<Sound> expected = {{Stop, SoundOf(kSoundPlayMusic), 0, 0},
                                             {Start, SoundOf(kSoundIntroMusic), kPlayLoop, 1}};
        EXPECT_EQ(kit.sounds, expected);
        EXPECT_EQ(DrawsOf(kImageStarField).size(), 2u) << "the intro's picture at once";
        EXPECT_TRUE(kit.texts.empty());
    }
}

TEST_F(TitleTest, SAgainDuringTheIntroNeitherRestartsNorEndsIt)
{
    StartIntroAt(1000);
    kit.sounds.clear();
    kit.pad = kPadStart;

    // S held again at 4000 and 7000 keeps the stamp at 1000. At 7000, exactly 6000 ms later, the
    // intro goes on; at 7001 it ends.
    FrameAt(4000);
    FrameAt(7000);
    EXPECT_EQ(game->state, kStateTitle);
    EXPECT_EQ(game->stateTime, 1000);
    EXPECT_TRUE(kit.sounds.empty());

    FrameAt(7001);
    EXPECT_EQ(game->state, kStatePlay);
}

TEST_F(TitleTest, IntroEndsOnlyWhenMoreThanSixSecondsHavePassedAlsoAcrossTheClockWrap)
{
    struct Case {
        std::int32_t stamp;
        std::int32_t elapsed;
        bool vHeld;
        bool ends;
    };
    // The boundary is strict: 6000 ms keeps the intro going and 6001 ends it, whether or not V is
    // held and wherever the stamp sits relative to the clock's wrap.
    const Case cases[] = {
        {1000, 6000, false, false},
        {1000, 6000, true, false},
        {1000, 6001, false, true},
        {1000, 6001, true, true},
        {1000, 9000, false, true},
        {kClockMask - 10, 6000, false, false},
        {kClockMask - 10, 6001, true, true},
        {kClockMask - 6000, 6001, false, true},  // ends as the clock reads 0
        {kClockMask, 6000, true, false},
        {kClockMask, 6001, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stamp " << c.stamp << ", " << c.elapsed << " ms later, V "
                                        << c.vHeld);
        EnterTitle();
        StartIntroAt(c.stamp);
        kit.sounds.clear();
        if (c.vHeld) kit.keysDown = {kScanV};
        const std::int32_t scrollBefore = scrollOffset;
        // The sum is done in 64 bits, then wrapped. For example, a stamp of kClockMask - 10 plus
        // 6001 masks to 5990.
        const std::int32_t clock = static_cast<std::int32_t>((std::int64_t{c.stamp} + c.elapsed) & kClockMask);

        FrameAt(clock);
        EXPECT_EQ(kit.texts, TextsOf(false, c.vHeld)) << "no prompt either way";
        // On the ending frame, play's music replaces the intro's and the new state is stamped with
        // that reading. Nothing is drawn and the stars do not scroll, so the title's last frame
        // shows only texts.
        if (c.ends) {
            EXPECT_EQ(game->state, kStatePlay);
            EXPECT_EQ(game->stateTime, clock);
            const std::vector<Sound> music = {{Stop, SoundOf(kSoundIntroMusic), 0, 0},
                                              {Start, SoundOf(kSoundPlayMusic), kPlayLoop, 1}};
            EXPECT_EQ(kit.sounds, music);
            EXPECT_TRUE(kit.draws.empty()) << "the last intro frame draws only the credits";
            EXPECT_EQ(scrollOffset, scrollBefore) << "nor scrolls the stars";

            kit.keysDown.clear();
            Frame();
            EXPECT_EQ(DrawsOf(kImageStarField).size(), 2u) << "play draws from the next frame";
        } else {
            EXPECT_EQ(game->state, kStateTitle);
            EXPECT_EQ(game->stateTime, c.stamp);
            EXPECT_TRUE(kit.sounds.empty());
            EXPECT_EQ(DrawsOf(kImageStarField).size(), 2u);
            // A frame that does not end the intro scrolls the stars by one line, wrapping at
            // kScreenHeight.
            EXPECT_EQ(scrollOffset, (scrollBefore + 1) % kScreenHeight);
        }
        kit.keysDown.clear();
    }
}

}  // namespace
