// The saucer's launches, flight, hits and explosion, and the power-up it gives.
#include "game_fixture.h"

#include <array>
#include <vector>

namespace {

using Draw = HeadlessKit::Draw;
using Sound = HeadlessKit::SoundEvent;
using HeadlessKit::SoundCall::Start;

using Fields = std::array<std::int32_t, 5>;
// Packs the five fields a saucer test cares about into one array, so a single EXPECT_EQ compares
// state, position, picture and frame and prints all five when it fails.
Fields FieldsOf(const Actor& a) { return {a.state, a.x, a.y, a.image, a.frame}; }

class SaucerTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Empties the kit's record after the base setup, so the draws and sounds each test checks
        // come only from the code it runs.
        kit.ClearRecord();
    }

    // Places a live saucer on the saucer row without going through LaunchSaucer, so hit and
    // animation tests can start from a chosen x, picture and frame.
    void Fly(std::int32_t x, std::int32_t image = kImageSaucer, std::int32_t frame = 0)
    {
        game->saucer = {kAlive, x, kSaucerY, image, frame};
    }
    // Overwrites the slot with a flying player shot and returns a reference, so a test can check
    // that same slot after HitSaucer.
    Shot& PlaceShot(int slot, std::int32_t x, std::int32_t y) { return game->player.shots[slot] = {kFlying, x, y}; }

    // The saucer's part of a play frame, in the play frame's order.
    void SaucerFrame()
    {
        // Cleared on every call, so kit.draws holds only this frame's draws; the 592-frame test
        // relies on this to expect exactly one draw per frame.
        kit.draws.clear();
        // Launch runs before Move, so a saucer launched at 592 has already stepped once and is
        // first drawn at 591 in its launch frame.
        game->LaunchSaucer();
        game->saucer.Move();
        game->HitSaucer();
    }

    // Moves the saucer until it has flown off the left edge.
    void FlyOff()
    {
        while (game->saucer.state == kAlive) SaucerFrame();
    }

    // Builds the expected sound log: `times` identical one-shot starts of one sound, e.g.
    // Effect(kSoundHit, 2) when two shots hit in the same call.
    std::vector<Sound> Effect(int sound, int times = 1) const
    {
        return std::vector<Sound>(static_cast<std::size_t>(times), Sound{Start, SoundOf(sound), kPlayOnce, 1});
    }
};

TEST_F(SaucerTest, TwentiethShotLaunchesTheSaucerInItsOwnFrame)
{
    game->state = kStatePlay;
    // With fire held, this play frame fires the 20th shot, and the same frame's launch check
    // already sees 20.
    game->player.shotsFired = 19;
    kit.pad = kPadFire;
    Frame();
    ASSERT_EQ(game->player.shotsFired, 20);
    EXPECT_EQ(DrawsOf(kImageSaucer), (std::vector<Draw>{{ImageHandle(kImageSaucer), 591, 32}}));
    EXPECT_EQ(StartsOf(kSoundSaucer), 1);
    EXPECT_EQ(game->saucerCount, 1);

    // The second frame only moves the saucer one step left; the launch sound is not repeated.
    Frame();
    EXPECT_EQ(DrawsOf(kImageSaucer), (std::vector<Draw>{{ImageHandle(kImageSaucer), 590, 32}}));
    EXPECT_EQ(StartsOf(kSoundSaucer), 1);
}

TEST_F(SaucerTest, LaunchComesOnlyAtTwentyAndFiftyShotsWithNoSaucerPresent)
{
    struct Case {
        const char* what;
        std::int32_t state, count, shotsFired, stage;
        bool launched;
        std::int32_t image, countAfter;
    };
    // The first saucer comes only at exactly 20 shots with a count of 0, and the second only at
    // exactly 50 with a count of 1. Stages 2, 7 and 97 give the red saucer and leave the count at
    // 1; stages 0, 3 and 98 give the normal one and raise it to 2.
    const Case cases[] = {
        {"first at 20", kGone, 0, 20, 0, true, kImageSaucer, 1},
        {"19 shots", kGone, 0, 19, 0, false, 0, 0},
        {"21 shots", kGone, 0, 21, 0, false, 0, 0},
        {"50 shots before any saucer", kGone, 0, 50, 0, false, 0, 0},
        {"second at 50", kGone, 1, 50, 0, true, kImageSaucer, 2},
        {"second at 50, stage shown as 3", kGone, 1, 50, 2, true, kImageRedSaucer, 1},
        {"second at 50, stage shown as 4", kGone, 1, 50, 3, true, kImageSaucer, 2},
        {"second at 50, stage shown as 8", kGone, 1, 50, 7, true, kImageRedSaucer, 1},
        {"second at 50, stage shown as 98", kGone, 1, 50, 97, true, kImageRedSaucer, 1},
        {"second at 50, stage shown as 99", kGone, 1, 50, 98, true, kImageSaucer, 2},
        {"20 again after the first", kGone, 1, 20, 0, false, 0, 1},
        {"49 shots", kGone, 1, 49, 2, false, 0, 1},
        {"51 shots", kGone, 1, 51, 2, false, 0, 1},
        {"two already", kGone, 2, 50, 0, false, 0, 2},
        {"two already at 20", kGone, 2, 20, 0, false, 0, 2},
        {"first still flying", kAlive, 1, 50, 2, false, 0, 1},
        {"first still exploding", kExploding, 1, 50, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Re-runs the fixture setup, so each case starts from a fresh game and an empty record.
        SetUp();
        // What a saucer that exploded near the left edge leaves behind.
        const Fields before = {c.state, 123, kSaucerY, kImageExplosion, 2};
        // A refused launch must leave all five fields as they were. A launch must replace every
        // one of them, including the explosion picture and frame 2.
        game->saucer = {c.state, 123, kSaucerY, kImageExplosion, 2};
        game->saucerCount = c.count;
        game->player.shotsFired = c.shotsFired;
        game->score.stage = c.stage;

        game->LaunchSaucer();
        if (c.launched) {
            EXPECT_EQ(FieldsOf(game->saucer), (Fields{kAlive, kSaucerStartX, kSaucerY, c.image, 0}));
            EXPECT_EQ(kit.sounds, Effect(kSoundSaucer));
        } else {
            EXPECT_EQ(FieldsOf(game->saucer), before);
            EXPECT_TRUE(kit.sounds.empty());
        }
        EXPECT_EQ(game->saucerCount, c.countAfter);
        // LaunchSaucer only sets the saucer up; any drawing is left to Move.
        EXPECT_TRUE(kit.draws.empty());
    }
}

TEST_F(SaucerTest, UnhitSaucerIsInViewFor592FramesAndGoesWithoutADraw)
{
    game->player.shotsFired = 20;
    // Launched at 592 and stepped 1 left per frame, so frame n draws at 592 - n: frame 1 at 591
    // and frame 592 at 0.
    for (std::int32_t n = 1; n <= 592; ++n) {
        SaucerFrame();
        ASSERT_EQ(kit.draws.size(), 1u) << "frame " << n;
        const Draw& draw = kit.draws[0];
        EXPECT_EQ(draw.x, 592 - n);
        EXPECT_EQ(draw.y, 32);
        // The drawn picture is the base image offset by the saucer's current animation frame.
        EXPECT_EQ(draw.image, ImageHandle(kImageSaucer + game->saucer.frame));
    }
    // The 593rd step takes the saucer off the left edge: it becomes gone and this frame draws
    // nothing.
    SaucerFrame();
    EXPECT_TRUE(kit.draws.empty());
    EXPECT_EQ(game->saucer.state, kGone);
    EXPECT_EQ(kit.sounds, Effect(kSoundSaucer)) << "the count stands at 1 and 20: no second launch";
}

TEST_F(SaucerTest, RedSaucerComesBackEachTimeItIsGoneUntilThe51stShot)
{
    // Stage 2 with one saucer already flown and 50 shots gives a red saucer, and the count stays
    // at 1.
    game->score.stage = 2;
    game->saucerCount = 1;
    game->player.shotsFired = 50;
    SaucerFrame();
    EXPECT_EQ(DrawsOf(kImageRedSaucer), (std::vector<Draw>{{ImageHandle(kImageRedSaucer), 591, 32}}));

    // Flown off: the next frame brings another.
    FlyOff();
    // The count is still 1 and the shots still 50, so the frame after the red saucer is gone
    // launches another.
    SaucerFrame();
    EXPECT_EQ(DrawsOf(kImageRedSaucer), (std::vector<Draw>{{ImageHandle(kImageRedSaucer), 591, 32}}));
    EXPECT_EQ(kit.sounds, Effect(kSoundSaucer, 2));

    // Shot down: another follows its explosion.
    PlaceShot(0, 591 + 20, 40);
    SaucerFrame();
    ASSERT_EQ(game->saucer.state, kExploding);
    while (game->saucer.state == kExploding) SaucerFrame();
    // Drops the hit and power-up sounds, so only the sound of the next launch is compared.
    kit.sounds.clear();
    SaucerFrame();
    EXPECT_EQ(DrawsOf(kImageRedSaucer), (std::vector<Draw>{{ImageHandle(kImageRedSaucer), 591, 32}}));
    EXPECT_EQ(kit.sounds, Effect(kSoundSaucer));
    EXPECT_EQ(game->saucerCount, 1);

    // Once the shot count is past 50, neither launch condition holds, so a gone saucer stays gone.
    game->player.shotsFired = 51;
    FlyOff();
    kit.sounds.clear();
    SaucerFrame();
    EXPECT_EQ(game->saucer.state, kGone);
    EXPECT_TRUE(kit.draws.empty());
    EXPECT_TRUE(kit.sounds.empty());
}

TEST_F(SaucerTest, LaunchLeavesTheAnimationPhaseWhereTheCounterStands)
{
    game->player.shotsFired = 20;
    // LaunchSaucer leaves this counter alone. At 30, the launch frame's first Move flips the new
    // saucer to picture 1 and resets the counter to 0.
    saucerMoveCounter = 30;
    SaucerFrame();
    EXPECT_EQ(kit.draws, (std::vector<Draw>{{ImageHandle(kImageSaucer + 1), 591, 32}}));
    EXPECT_EQ(saucerMoveCounter, 0);
}

// A shot's offset from the saucer's x and y, and whether that offset must count as a hit.
struct Offset {
    std::int32_t dx, dy;
    bool hit;
};

TEST_F(SaucerTest, ShotHitsTheSaucerOnTheEdgeOfItsBox)
{
    // Each edge of the hit box (dx from -2 to 46, dy from -10 to 22, both inclusive) is tried once
    // on and once just outside.
    const Offset cases[] = {{-2, 0, true},   {46, 0, true},   {0, -10, true}, {0, 22, true},
                            {-2, 22, true},  {-3, 0, false},  {47, 0, false}, {0, -11, false},
                            {0, 23, false}, {47, 23, false}};
    for (const Offset& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        SetUp();
        Fly(300, kImageSaucer, 1);
        Shot& shot = PlaceShot(0, 300 + c.dx, 32 + c.dy);
        game->HitSaucer();
        if (c.hit) {
            // A hit turns the saucer into an explosion where it was, at picture 0. The shot is
            // freed but keeps its x and y, and scores 100 with the hit sound.
            EXPECT_EQ(FieldsOf(game->saucer), (Fields{kExploding, 300, 32, kImageExplosion, 0}));
            EXPECT_EQ(shot.state, kFree);
            EXPECT_EQ(shot.x, 300 + c.dx);
            EXPECT_EQ(shot.y, 32 + c.dy);
            EXPECT_EQ(game->score.score, 100);
            EXPECT_EQ(kit.sounds, Effect(kSoundHit));
        } else {
            EXPECT_EQ(FieldsOf(game->saucer), (Fields{kAlive, 300, 32, kImageSaucer, 1}));
            EXPECT_EQ(shot.state, kFlying);
            EXPECT_EQ(game->score.score, 0);
            EXPECT_TRUE(kit.sounds.empty());
        }
        // A normal saucer never changes the cannon's picture, whether or not it was hit.
        EXPECT_EQ(game->player.image, kImageCannon);
    }
}

TEST_F(SaucerTest, EveryShotOverTheSaucerOnEntryScores)
{
    struct Case {
        const char* what;
        std::int32_t saucerImage, cannonImage;
        std::vector<int> slots;
        int sound;
        std::int32_t cannonImageAfter;
    };
    const Case cases[] = {
        {"two shots, normal saucer", kImageSaucer, kImageCannon, {0, 7}, kSoundHit, kImageCannon},
        {"two shots, red saucer", kImageRedSaucer, kImageCannon, {2, 9}, kSoundPowerUp, kImagePoweredCannon},
        {"red saucer, already powered up", kImageRedSaucer, kImagePoweredCannon, {4}, kSoundPowerUp,
         kImagePoweredCannon},
        {"normal saucer, powered up", kImageSaucer, kImagePoweredCannon, {1}, kSoundHit, kImagePoweredCannon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Fly(250, c.saucerImage);
        game->player.image = c.cannonImage;
        // At x 270 + slot and y 40, each shot is at dx 20 to 29, dy 8 from the saucer at 250,
        // inside the box. HitSaucer must score every one of them, not stop at the first.
        for (int slot : c.slots) PlaceShot(slot, 270 + slot, 40);
        game->HitSaucer();
        const int hits = static_cast<int>(c.slots.size());
        EXPECT_EQ(game->score.score, 100 * hits);
        // The red saucer plays the power-up sound instead of the hit sound, once per hitting shot,
        // even when the cannon is already powered up.
        EXPECT_EQ(kit.sounds, Effect(c.sound, hits));
        for (int slot : c.slots) EXPECT_EQ(game->player.shots[slot].state, kFree) << "slot " << slot;
        EXPECT_EQ(FieldsOf(game->saucer), (Fields{kExploding, 250, 32, kImageExplosion, 0}));
        EXPECT_EQ(game->player.image, c.cannonImageAfter);
    }
}

TEST_F(SaucerTest, SaucerThatIsNotFlyingCannotBeHit)
{
    struct Case {
        const char* what;
        std::int32_t saucerState, shotState;
    };
    const Case cases[] = {{"exploding", kExploding, kFlying}, {"gone", kGone, kFlying}, {"free shot", kAlive, kFree}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        game->saucer = {c.saucerState, 250, kSaucerY, kImageRedSaucer, 1};
        // At dx 22, dy 6 the shot is inside the box, so only the saucer's or the shot's state can
        // keep it from counting.
        Shot& shot = PlaceShot(0, 272, 38);
        shot.state = c.shotState;
        game->HitSaucer();
        EXPECT_EQ(FieldsOf(game->saucer), (Fields{c.saucerState, 250, kSaucerY, kImageRedSaucer, 1}));
        EXPECT_EQ(shot.state, c.shotState);
        EXPECT_EQ(game->score.score, 0);
        EXPECT_EQ(game->player.image, kImageCannon);
        EXPECT_TRUE(kit.sounds.empty());
    }
}

TEST_F(SaucerTest, SaucerHitThatReachesAThousandGivesTheExtraLife)
{
    // 950 + 100 = 1050 crosses 1000 in this hit, which raises the high score, gives one more life
    // and sets the flag that records it.
    game->score.score = 950;
    Fly(250);
    PlaceShot(0, 270, 40);
    game->HitSaucer();
    EXPECT_EQ(game->score.score, 1050);
    EXPECT_EQ(game->score.hiScore, 1050);
    EXPECT_EQ(game->score.lives, 4);
    EXPECT_EQ(game->score.extraLife1000Given, 1);
}

TEST_F(SaucerTest, PlayFrameOfTheHitStillShowsTheSaucer)
{
    game->state = kStatePlay;
    Fly(301);
    PlaceShot(0, 310, 40);  // moves up to 36 before the tests
    Frame();
    // The saucer moves from 301 to 300 and is drawn before the hit test turns it into an
    // explosion; the next frame draws the explosion at the same spot.
    EXPECT_EQ(DrawsOf(kImageSaucer), (std::vector<Draw>{{ImageHandle(kImageSaucer), 300, 32}}));
    EXPECT_EQ(game->score.score, 100);
    Frame();
    EXPECT_TRUE(DrawsOf(kImageSaucer).empty());
    EXPECT_EQ(DrawsOf(kImageExplosion), (std::vector<Draw>{{ImageHandle(kImageExplosion), 300, 32}}));
}

using Routine = void (CSaucer::*)();
// Lets one test body run against both Move and Idle through a member pointer. Each routine has its
// own global counter, and the other counter is checked to stay untouched.
struct RoutineCase {
    const char* name;
    Routine routine;
    std::int32_t* ownCounter;
    std::int32_t* otherCounter;
    std::int32_t step;  // how far x moves a call
};
// Move steps x by -1 per call and Idle leaves it where it is.
const RoutineCase kRoutines[] = {{"Move", &CSaucer::Move, &saucerMoveCounter, &saucerIdleCounter, -1},
                                 {"Idle", &CSaucer::Idle, &saucerIdleCounter, &saucerMoveCounter, 0}};

TEST_F(SaucerTest, ExplosionShowsThreePicturesWhereTheSaucerWasHitThenNothing)
{
    for (const RoutineCase& r : kRoutines) {
        SCOPED_TRACE(r.name);
        SetUp();
        Fly(300);
        PlaceShot(0, 320, 40);
        game->HitSaucer();
        // A counter at 30 must not flip an explosion's pictures.
        *r.ownCounter = 30;
        for (int picture = 0; picture < 3; ++picture) {
            kit.draws.clear();
            (game->saucer.*r.routine)();
            // Even under Move, the explosion stays at 300: an exploding saucer is drawn in place
            // with picture 0, 1, then 2.
            EXPECT_EQ(kit.draws, (std::vector<Draw>{{ImageHandle(kImageExplosion + picture), 300, 32}}))
                << "step " << picture;
        }
        EXPECT_EQ(game->saucer.state, kGone);
        kit.draws.clear();
        (game->saucer.*r.routine)();
        EXPECT_TRUE(kit.draws.empty());
    }
}

TEST_F(SaucerTest, PictureFlipsOnEvery31stCallOfItsOwnRoutine)
{
    for (const RoutineCase& r : kRoutines) {
        SCOPED_TRACE(r.name);
        SetUp();
        Fly(500, kImageRedSaucer);
        std::vector<Draw> seen;
        for (int call = 0; call < 62; ++call) {
            kit.draws.clear();
            (game->saucer.*r.routine)();
            ASSERT_EQ(kit.draws.size(), 1u);
            seen.push_back(kit.draws[0]);
        }
        for (int call = 1; call <= 62; ++call) {
            // Starting from a counter of 0, calls 1 to 30 show frame 0, the 31st flips to frame 1
            // for calls 31 to 61, and the 62nd flips back; x moves by step on every call, e.g.
            // Move draws the 62nd picture at 500 - 62 = 438.
            const int frame = call >= 31 && call < 62 ? 1 : 0;
            const Draw want = {ImageHandle(kImageRedSaucer + frame), 500 + r.step * call, 32};
            EXPECT_EQ(seen[static_cast<std::size_t>(call - 1)], want) << "call " << call;
        }
        EXPECT_EQ(*r.otherCounter, 0) << "each routine keeps its own counter";
    }
}

TEST_F(SaucerTest, CounterStepsWhateverTheSaucerButFlipsOnlyALiveOne)
{
    struct Case {
        const char* what;
        std::int32_t state, frame, counter;
        std::int32_t wantFrame, wantCounter;
    };
    // The counter flips the frame and resets to 0 on the call that finds it at 30, and otherwise
    // adds 1. A gone saucer still steps or resets the counter, but its frame never changes.
    const Case cases[] = {
        {"alive at 30", kAlive, 0, 30, 1, 0},
        {"alive back to 0", kAlive, 1, 30, 0, 0},
        {"alive at 29", kAlive, 0, 29, 0, 30},
        {"gone at 30", kGone, 0, 30, 0, 0},
        {"gone at 5", kGone, 1, 5, 1, 6},
    };
    for (const RoutineCase& r : kRoutines) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << r.name << ", " << c.what);
            SetUp();
            game->saucer = {c.state, 400, kSaucerY, kImageSaucer, c.frame};
            *r.ownCounter = c.counter;
            *r.otherCounter = 17;
            (game->saucer.*r.routine)();
            EXPECT_EQ(game->saucer.frame, c.wantFrame);
            EXPECT_EQ(*r.ownCounter, c.wantCounter);
            EXPECT_EQ(*r.otherCounter, 17);
            if (c.state == kGone) {
                EXPECT_TRUE(kit.draws.empty());
                // A gone saucer neither draws nor moves, even under Move.
                EXPECT_EQ(game->saucer.x, 400);
            }
        }
    }
}

class PowerUpTest : public GameTest {};

TEST_F(PowerUpTest, LastsIntoTheNextStageButNotPastALostCannonOrAGameOver)
{
    struct Case {
        const char* reset;
        void (CPlayer::*operation)();
        std::int32_t image;
    };
    const Case cases[] = {{"next stage", &CPlayer::ResetForStage, kImagePoweredCannon},
                          {"continue", &CPlayer::ResetForContinue, kImageCannon},
                          {"new game", &CPlayer::Reset, kImageCannon}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reset);
        // The same game serves every case, so each case sets the powered picture itself before the
        // reset runs.
        game->player.image = kImagePoweredCannon;
        (game->player.*c.operation)();
        // Only ResetForStage keeps the power-up; a continue or a new game brings back the plain
        // cannon.
        EXPECT_EQ(game->player.image, c.image);
    }
}

}  // namespace
