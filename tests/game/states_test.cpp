// Play, stage clear and miss: the order of a play frame, what each state
// leaves behind, and the ways out of them.
#include "game_fixture.h"

#include <string>
#include <vector>

namespace {

using Draw = HeadlessKit::Draw;
using Text = HeadlessKit::Text;

void KillEveryAlien(CGame& game)
{
    // Marks every alien gone rather than exploding, so the stage-clear condition can hold in the
    // very next frame.
    for (Actor& alien : game.fleet.aliens) alien.state = kGone;
}

void LeaveOnlyAlien(CGame& game, int survivor)
{
    KillEveryAlien(game);
    game.fleet.aliens[survivor].state = kAlive;
}

// Falls 2 in the frame, onto the centre of the cannon's box.
void DropAlienShotOnCannon(CGame& game)
{
    game.fleet.alienShots[0] = {kFlying, game.player.x + 22, game.player.y + 6 - 2};
}

// Rises 4 in the frame, onto the centre of the alien's box (the alien steps 1 aside).
void AimCannonShotAt(CGame& game, int alien)
{
    const Actor& target = game.fleet.aliens[alien];
    game.player.shots[0] = {kFlying, target.x + 22, target.y + 6 + 4};
}

// Steps 1 to the right in the frame, onto the cannon.
void PutAlienOnCannon(CGame& game, int alien)
{
    game.fleet.aliens[alien].x = game.player.x - 1;
    game.fleet.aliens[alien].y = game.player.y;
}

// The do-nothing arrangement for table cases that need no setup.
void Nothing(CGame&) {}

void ExpectFreshFormation(const CAlienFleet& fleet)
{
    // Compares against a freshly reset fleet instead of fixed numbers, so the check follows
    // whatever layout Reset produces.
    CAlienFleet fresh;
    fresh.Reset();
    for (int i = 0; i < kAlienCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fleet.aliens[i].state, kAlive);
        EXPECT_EQ(fleet.aliens[i].x, fresh.aliens[i].x);
        EXPECT_EQ(fleet.aliens[i].y, fresh.aliens[i].y);
    }
    for (const Shot& shot : fleet.alienShots) EXPECT_EQ(shot.state, kFree);
    EXPECT_EQ(fleet.alienDx, fresh.alienDx);
    EXPECT_EQ(fleet.alienFireThreshold, fresh.alienFireThreshold);
}

// At rest the saucer is gone at 592, 32, with the normal picture, frame 0 and a saucer count of 0.
void ExpectSaucerAtRest(const CGame& game)
{
    EXPECT_EQ(game.saucer.state, kGone);
    EXPECT_EQ(game.saucer.x, 592);
    EXPECT_EQ(game.saucer.y, 32);
    EXPECT_EQ(game.saucer.image, kImageSaucer);
    EXPECT_EQ(game.saucer.frame, 0);
    EXPECT_EQ(game.saucerCount, 0);
}

// Leaves the cannon's picture out, because whether the power-up survives depends on which reset
// ran.
void ExpectCannonAtStart(const CPlayer& player)
{
    EXPECT_EQ(player.state, kAlive);
    EXPECT_EQ(player.x, kCannonStartX);
    EXPECT_EQ(player.y, kCannonY);
    for (const Shot& shot : player.shots) EXPECT_EQ(shot.state, kFree);
}

// A stage well under way: some aliens down, the rest moved and fast, shots in
// the air, a saucer crossing, points and a power-up earned.
void PlayAWhile(CGame& game)
{
    // Every value here differs from a fresh game's, so a reset that misses a field shows up in the
    // tests that follow.
    game.player.x = 150;
    game.player.image = kImagePoweredCannon;
    // 61 shots is past both launch counts, so no new saucer comes in these frames.
    game.player.shotsFired = 61;
    game.player.shots[0] = {kFlying, 172, 200};
    game.player.shots[4] = {kFlying, 172, 300};
    for (int i = 0; i < kAlienCount; ++i) {
        game.fleet.aliens[i].x += 17;
        game.fleet.aliens[i].y += 32;
        // Aliens 0, 3, 6 and so on are gone.
        if (i % 3 == 0) game.fleet.aliens[i].state = kGone;
    }
    game.fleet.alienDx = -2;
    game.fleet.alienFireThreshold = 495;
    game.fleet.alienShots[5] = {kFlying, 400, 100};
    game.saucer.state = kAlive;
    game.saucer.x = 300;
    game.saucer.image = kImageRedSaucer;
    game.saucerCount = 1;
    game.score.hiScore = 7000;
    game.score.score = 4560;
    game.score.stage = 7;
    game.score.lives = 4;
    game.score.extraLife1000Given = 1;
    game.score.extraLife3000Given = 1;
}

class StatesTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        CalmAliens();
    }

    // Aliens near the cannon draw numbers to fire: these never make them fire.
    void CalmAliens() { kit.randomScript.assign(5000, 0); }

    // A new game, in the middle of the given state, with the play music on.
    void Enter(std::int32_t state)
    {
        const int font = game->fontMedium;
        game = std::make_unique<CGame>();
        // The replacement game keeps the old game's fontMedium; every other field starts as a
        // fresh CGame has it.
        game->fontMedium = font;
        game->state = state;
        game->stateTime = 0;
        // With the play music marked as already playing, tests can expect an empty sound log to
        // mean the music was not restarted.
        currentMusic = SoundOf(kSoundPlayMusic);
        kit.sounds.clear();
        kit.pad = 0;
        kit.keysDown.clear();
        kit.waits = 0;
        // Earlier cases in a loop may have used up the script, so it is refilled for each entered
        // state.
        CalmAliens();
    }
};

using PlayStateTest = StatesTest;
using StageClearStateTest = StatesTest;
using MissStateTest = StatesTest;

TEST_F(PlayStateTest, ShotAndRammedInOneFrameTakeOneLifeAndOneHitSound)
{
    Enter(kStatePlay);
    // The clock value shows up as stateTime only if the switch to the miss state happened in this
    // frame.
    kit.clock = 7000;
    DropAlienShotOnCannon(*game);
    PutAlienOnCannon(*game, 0);

    // Shot and rammed in the same frame: lives fall from 3 to 2 and only one hit sound plays.
    Frame();
    EXPECT_EQ(game->state, kStateMiss);
    EXPECT_EQ(game->stateTime, 7000);
    EXPECT_EQ(game->score.lives, 2);
    EXPECT_EQ(StartsOf(kSoundHit), 1);
    EXPECT_EQ(game->player.state, kExploding);
    EXPECT_EQ(game->fleet.aliens[0].state, kAlive) << "the shot came first, so nothing rammed";
}

TEST_F(PlayStateTest, StageIsClearOnlyWhenNoAlienIsAliveAndTheCannonIsNotExploding)
{
    struct Case {
        const char* what;
        void (*arrange)(CGame&);
        std::int32_t state;
        std::int32_t lives;
    };
    // The stage is clear only when no alien is alive. An exploding last alien already counts as
    // not alive. A cannon lost in the same frame turns it into a miss with one life gone.
    const Case cases[] = {
        {"one alien left", [](CGame& g) { LeaveOnlyAlien(g, 5); }, kStatePlay, 3},
        {"none left", KillEveryAlien, kStateStageClear, 3},
        {"the last one still exploding",
         [](CGame& g) {
             LeaveOnlyAlien(g, 5);
             // Exploding is not alive, so this frame clears the stage.
             StartExplosion(g.fleet.aliens[5]);
         },
         kStateStageClear, 3},
        {"the last one shot down in this frame",
         [](CGame& g) {
             LeaveOnlyAlien(g, 5);
             AimCannonShotAt(g, 5);
         },
         kStateStageClear, 3},
        {"the last one shot down as the cannon is shot",
         [](CGame& g) {
             LeaveOnlyAlien(g, 5);
             AimCannonShotAt(g, 5);
             DropAlienShotOnCannon(g);
         },
         kStateMiss, 2},
        {"the last one rams the cannon",
         [](CGame& g) {
             LeaveOnlyAlien(g, 5);
             PutAlienOnCannon(g, 5);
         },
         kStateMiss, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(kStatePlay);
        c.arrange(*game);
        Frame();
        EXPECT_EQ(game->state, c.state);
        EXPECT_EQ(game->score.lives, c.lives);
    }
}

TEST_F(PlayStateTest, LastAlienLostWithTheCannonClearsTheStageRightAfterTheContinue)
{
    struct Case {
        const char* what;
        void (*arrange)(CGame&);
        std::int32_t lives;
        // The first loss leaves the miss state, the second frame waits, S continues, and the
        // fourth frame finds no alien alive.
        std::vector<std::int32_t> states;  // after each of four frames; S held in the third
        std::int32_t livesAfter;
    };
    const Case cases[] = {
        {"shot down as the cannon is shot",
         [](CGame& g) {
             LeaveOnlyAlien(g, 5);
             AimCannonShotAt(g, 5);
             DropAlienShotOnCannon(g);
         },
         3, {kStateMiss, kStateMiss, kStatePlay, kStateStageClear}, 2},
        {"rams the cannon",
         [](CGame& g) {
             LeaveOnlyAlien(g, 5);
             PutAlienOnCannon(g, 5);
         },
         3, {kStateMiss, kStateMiss, kStatePlay, kStateStageClear}, 2},
        {"rams the last cannon", [](CGame& g) {
             LeaveOnlyAlien(g, 5);
             PutAlienOnCannon(g, 5);
         },
         1, {kStateMiss, kStateMiss, kStateTitle, kStateTitle}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(kStatePlay);
        game->score.lives = c.lives;
        c.arrange(*game);
        std::vector<std::int32_t> visited;
        for (int frame = 0; frame < 4; ++frame) {
            // S is held only in the third frame, the one that must end the miss state.
            kit.pad = frame == 2 ? kPadStart : 0;
            Frame();
            visited.push_back(game->state);
        }
        EXPECT_EQ(visited, c.states);
        EXPECT_EQ(game->score.lives, c.livesAfter);
    }
}

TEST_F(PlayStateTest, FrameThatLosesTheCannonStillCountsTheAliensForTheContinue)
{
    struct Case {
        const char* what;
        int alive;  // aliens 0 to alive - 1; the last of them is shot down in the frame
        std::int32_t dx, threshold;
    };
    const Case cases[] = {
        {"twenty down to nineteen: more fire", 20, 1, 495},
        {"six down to five: the faster step", 6, 2, 495},
        {"two down to one: the fastest step", 2, 4, 495},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(kStatePlay);
        KillEveryAlien(*game);
        // Aliens 0 to alive - 1 are alive, and the shot aims at the last of them.
        for (int i = 0; i < c.alive; ++i) game->fleet.aliens[i].state = kAlive;
        AimCannonShotAt(*game, c.alive - 1);
        DropAlienShotOnCannon(*game);

        Frame();
        ASSERT_EQ(game->state, kStateMiss);
        EXPECT_EQ(game->fleet.alienDx, c.dx);
        EXPECT_EQ(game->fleet.alienFireThreshold, c.threshold);

        kit.pad = kPadStart;
        Frame();
        ASSERT_EQ(game->state, kStatePlay);
        kit.pad = 0;
        // Alien 0's movement in the first frame after the continue must equal the step counted in
        // the losing frame.
        const std::int32_t x = game->fleet.aliens[0].x;
        Frame();
        EXPECT_EQ(game->fleet.aliens[0].x - x, c.dx) << "the first frame after the continue";
    }
}

TEST_F(PlayStateTest, ExtraLifeEarnedInTheFrameTheCannonIsLostKeepsTheGameGoing)
{
    Enter(kStatePlay);
    // The shot alien brings 990 up to 1000 in the frame the cannon is lost, so the extra life
    // makes up for the lost one and lives stay at 1.
    game->score.score = 990;
    game->score.lives = 1;
    AimCannonShotAt(*game, 10);
    DropAlienShotOnCannon(*game);

    Frame();
    ASSERT_EQ(game->state, kStateMiss);
    EXPECT_EQ(game->score.score, 1000);
    EXPECT_EQ(game->score.lives, 1);
    Frame();
    ASSERT_FALSE(kit.texts.empty());
    // With a life left, the miss state offers a continue, not a game over.
    EXPECT_EQ(kit.texts.front(), Centred("continue", 300));
    kit.pad = kPadStart;
    Frame();
    EXPECT_EQ(game->state, kStatePlay);
}

TEST_F(PlayStateTest, PHeldPausesOnceAtTheEndOfEachPlayFrameAlsoWhenTheStateChanged)
{
    struct Case {
        const char* what;
        void (*arrange)(CGame&);
        bool pHeld;
        std::int32_t state;
        int waits;           // after the play frame
        int waitsAfterNext;  // after one more frame, P still held
    };
    // The pause comes once, after drawing and before presenting, even in the frame that switches
    // state. The next frame pauses only while still in play.
    const Case cases[] = {
        {"quiet frame", Nothing, true, kStatePlay, 1, 2},
        {"cannon shot", DropAlienShotOnCannon, true, kStateMiss, 1, 1},
        {"stage cleared", KillEveryAlien, true, kStateStageClear, 1, 1},
        {"P not held", Nothing, false, kStatePlay, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(kStatePlay);
        c.arrange(*game);
        if (c.pHeld) kit.keysDown = {kScanP};
        const int presentsBefore = kit.presents;
        int presentsAtWait = -1;
        std::size_t drawsAtWait = 0;
        // Records the present count and draw count at the moment of the pause, to show the frame
        // was drawn but not yet shown.
        kit.onWait = [&](HeadlessKit& k) {
            presentsAtWait = k.presents;
            drawsAtWait = k.draws.size();
        };

        Frame();
        EXPECT_EQ(game->state, c.state);
        EXPECT_EQ(kit.waits, c.waits);
        if (c.waits > 0) {
            EXPECT_EQ(presentsAtWait, presentsBefore) << "the frame shows only once the pause ends";
            EXPECT_GT(drawsAtWait, 0u) << "drawn before the pause";
        }
        Frame();
        EXPECT_EQ(kit.waits, c.waitsAfterNext);
        kit.onWait = nullptr;
    }
}

TEST_F(StageClearStateTest, ShowsItsTextsWhileShotsFlyOnWithoutFireHitsOrSaucer)
{
    Enter(kStateStageClear);
    KillEveryAlien(*game);
    game->player.image = kImagePoweredCannon;  // ten slots: a shot would find one free
    game->player.shots[0] = {kFlying, 318, 200};
    DropAlienShotOnCannon(*game);
    game->saucer.state = kAlive;
    game->saucer.x = 300;
    const std::int32_t alienShotY = game->fleet.alienShots[0].y;
    kit.pad = kPadFire | kPadRight;

    Frame();
    // Stage clear shows its two texts every frame and waits for S.
    EXPECT_EQ(kit.texts, (std::vector<Text>{Centred("STAGE CLEAR", 300), Centred("push [S] key", 350)}));
    EXPECT_EQ(game->state, kStateStageClear);
    EXPECT_EQ(game->player.x, kCannonStartX + 2) << "the cannon still moves";
    EXPECT_EQ(StartsOf(kSoundShot), 0);
    for (int slot = 1; slot < kShotSlots; ++slot) EXPECT_EQ(game->player.shots[slot].state, kFree);
    // The player shot rises 4, from 200 to 196. Fire is held and a slot is free, yet no new shot
    // or shot sound comes.
    EXPECT_EQ(DrawsOf(kImagePlayerShot), (std::vector<Draw>{{ImageHandle(kImagePlayerShot), 318, 196}}));
    EXPECT_EQ(DrawsOf(kImageAlienShot).size(), 1u);
    // The alien shot still falls 2 per frame.
    EXPECT_EQ(game->fleet.alienShots[0].y, alienShotY + 2);

    Frame();
    // By now the alien shot is over the cannon, yet no hit test runs: the cannon lives and lives
    // stay at 3.
    EXPECT_EQ(game->player.state, kAlive) << "no hit tests here";
    EXPECT_EQ(game->score.lives, 3);
    EXPECT_TRUE(DrawsOf(kImageSaucer).empty());
    EXPECT_TRUE(DrawsOf(kImageSaucer + 1).empty());
    // The live saucer is neither drawn nor moved in stage clear.
    EXPECT_EQ(game->saucer.x, 300);
}

TEST_F(StageClearStateTest, SGoesToTheTitleWithTheNextStageAndKeepsScoreLivesAndPowerUp)
{
    struct Case {
        std::int32_t stage, next;
    };
    // The stage goes up by 1 but stops at 98: a case at 98 stays 98.
    const Case cases[] = {{0, 1}, {41, 42}, {97, 98}, {98, 98}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Enter(kStateStageClear);
        PlayAWhile(*game);
        KillEveryAlien(*game);
        game->score.stage = c.stage;
        kit.clock = 9000;
        kit.pad = kPadStart;

        Frame();
        EXPECT_EQ(game->state, kStateTitle);
        EXPECT_EQ(game->stateTime, 9000);
        // S resets the cannon, formation and saucer for the next stage but keeps the score, lives,
        // extra-life flags and power-up.
        EXPECT_EQ(game->score.stage, c.next);
        ExpectCannonAtStart(game->player);
        EXPECT_EQ(game->player.image, kImagePoweredCannon);
        EXPECT_EQ(game->player.shotsFired, 0);
        ExpectFreshFormation(game->fleet);
        ExpectSaucerAtRest(*game);
        EXPECT_EQ(game->score.hiScore, 7000);
        EXPECT_EQ(game->score.score, 4560);
        EXPECT_EQ(game->score.lives, 4);
        EXPECT_EQ(game->score.extraLife1000Given, 1);
        EXPECT_EQ(game->score.extraLife3000Given, 1);
        EXPECT_TRUE(kit.sounds.empty()) << "the play music plays on into the title";
    }
}

TEST_F(StageClearStateTest, SHeldOnEnteringStageClearOrMissLeavesInItsFirstFrame)
{
    struct Case {
        const char* what;
        void (*arrange)(CGame&);
        std::int32_t lives;
        const char* text;
        std::int32_t next;
    };
    const Case cases[] = {
        {"stage clear", KillEveryAlien, 3, "STAGE CLEAR", kStateTitle},
        {"continue", DropAlienShotOnCannon, 3, "continue", kStatePlay},
        {"game over", DropAlienShotOnCannon, 1, "GAME OVER", kStateTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(kStatePlay);
        game->score.lives = c.lives;
        c.arrange(*game);
        kit.pad = kPadStart;

        // The first frame only enters stage clear or miss; the second, with S still held, leaves
        // it.
        Frame();
        ASSERT_NE(game->state, kStatePlay);
        Frame();
        EXPECT_EQ(game->state, c.next);
        ASSERT_FALSE(kit.texts.empty());
        // The state's text is drawn in the same frame that leaves it.
        EXPECT_EQ(kit.texts.front().text, c.text) << "shown for that one frame";
        if (c.next == kStatePlay) {
            // The continue frame still draws the first explosion picture; the frame after it shows
            // the cannon at its start, not the second picture.
            EXPECT_EQ(DrawsOf(kImageExplosion).size(), 1u);
            Frame();
            EXPECT_TRUE(DrawsOf(kImageExplosion + 1).empty()) << "the continue cuts the explosion short";
            EXPECT_EQ(DrawsOf(kImageCannon), (std::vector<Draw>{{ImageHandle(kImageCannon), kCannonStartX, kCannonY}}));
        }
    }
}

TEST_F(MissStateTest, ShowsContinueWhileALifeIsLeftAndGameOverWhenNone)
{
    struct Case {
        std::int32_t lives;
        const char* text;
    };
    // Lives have already been taken for this miss, so 1 still offers a continue and only 0 means
    // game over.
    const Case cases[] = {{2, "continue"}, {1, "continue"}, {0, "GAME OVER"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        Enter(kStateMiss);
        game->player.state = kGone;
        game->score.lives = c.lives;
        Frame();
        EXPECT_EQ(kit.texts, (std::vector<Text>{Centred(c.text, 300), Centred("push [S] key", 350)}));
        EXPECT_EQ(game->state, kStateMiss) << "waits for S";
    }
}

TEST_F(MissStateTest, ContinueKeepsFormationAlienShotsAndSaucerAndFreesOnlyTheCannonsShots)
{
    Enter(kStateMiss);
    PlayAWhile(*game);
    game->player.state = kGone;  // its explosion is over
    game->score.lives = 2;
    // Still falling when play goes on: it reaches the cannon at its start place a frame later.
    game->fleet.alienShots[2] = {kFlying, kCannonStartX + 22, kCannonY + 6 - 4};
    // The normal picture, so DrawsOf(kImageSaucer) finds the standing saucer.
    game->saucer.image = kImageSaucer;
    // A copy of the fleet before the continue, to show the formation is kept alien by alien.
    const CAlienFleet fleet = game->fleet;
    kit.pad = kPadStart;

    Frame();
    ASSERT_EQ(game->state, kStatePlay);
    // The continue frame draws the saucer where it stood, without moving it.
    EXPECT_EQ(DrawsOf(kImageSaucer), (std::vector<Draw>{{ImageHandle(kImageSaucer), 300, 32}})) << "it stands";
    ExpectCannonAtStart(game->player);
    EXPECT_EQ(game->player.image, kImageCannon) << "the power-up is lost with the cannon";
    // The shot count is kept, so saucer launches go on from 61.
    EXPECT_EQ(game->player.shotsFired, 61);
    for (int i = 0; i < kAlienCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(game->fleet.aliens[i].state, fleet.aliens[i].state);
        EXPECT_EQ(game->fleet.aliens[i].x, fleet.aliens[i].x);
        EXPECT_EQ(game->fleet.aliens[i].y, fleet.aliens[i].y);
    }
    EXPECT_EQ(game->fleet.alienDx, -2);
    EXPECT_EQ(game->fleet.alienFireThreshold, 495);
    EXPECT_EQ(game->fleet.alienShots[5].state, kFlying);
    EXPECT_EQ(game->fleet.alienShots[2].state, kFlying);
    EXPECT_EQ(game->saucer.state, kAlive);
    EXPECT_EQ(game->saucer.x, 300);
    EXPECT_EQ(game->saucerCount, 1);
    EXPECT_EQ(game->score.score, 4560);
    EXPECT_EQ(game->score.stage, 7);
    EXPECT_EQ(game->score.lives, 2);
    EXPECT_TRUE(kit.sounds.empty()) << "the play music plays on without a restart";

    kit.pad = 0;
    // The kept alien shot takes the next life in the first play frame: 2 becomes 1, with one hit
    // sound.
    Frame();
    EXPECT_EQ(game->state, kStateMiss);
    EXPECT_EQ(game->score.lives, 1);
    EXPECT_EQ(StartsOf(kSoundHit), 1);
}

TEST_F(MissStateTest, GameOverResetsAllButTheHighScoreAndLeavesCreditsAndRandomAlone)
{
    Enter(kStateMiss);
    PlayAWhile(*game);
    game->player.state = kGone;
    game->score.lives = 0;
    game->showCredits = 0;  // cleared when the first intro began
    const int seed = kit.seed;
    const std::vector<std::string> calls = kit.calls;
    kit.clock = 4000;
    kit.pad = kPadStart;

    Frame();
    EXPECT_EQ(game->state, kStateTitle);
    // The clock value at S becomes the title's stateTime.
    EXPECT_EQ(game->stateTime, 4000);
    // Only the high score survives a game over; score, stage, lives, extra-life flags, power-up,
    // formation and saucer all go back to their starting values.
    EXPECT_EQ(game->score.hiScore, 7000);
    EXPECT_EQ(game->score.score, 0);
    EXPECT_EQ(game->score.stage, 0);
    EXPECT_EQ(game->score.lives, 3);
    EXPECT_EQ(game->score.extraLife1000Given, 0);
    EXPECT_EQ(game->score.extraLife3000Given, 0);
    ExpectCannonAtStart(game->player);
    EXPECT_EQ(game->player.image, kImageCannon);
    EXPECT_EQ(game->player.shotsFired, 0);
    ExpectFreshFormation(game->fleet);
    ExpectSaucerAtRest(*game);
    EXPECT_EQ(game->showCredits, 0);
    EXPECT_EQ(kit.seed, seed);
    // The kit's seed and call log stay as before S, so the game over draws no new seed.
    EXPECT_EQ(kit.calls, calls) << "no new seed";
    EXPECT_TRUE(kit.sounds.empty());

    kit.pad = 0;
    Frame();
    // In the next frame the title shows only the S prompt, because showCredits is still 0.
    EXPECT_EQ(kit.texts, (std::vector<Text>{Centred("push [S] key", 350)})) << "no credits without V";
}

}  // namespace
