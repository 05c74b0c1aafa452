// The cannon: its resets, moving, exploding, firing with the latch, and its shots.
#include "game_fixture.h"

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Draw = HeadlessKit::Draw;

// A new shot's y, 32 above the cannon's y of 414; its x is the cannon's x + 22.
constexpr std::int32_t kShotStartY = 382;

class CannonTest : public GameTest {
protected:
    CPlayer& cannon() { return game->player; }

    // Fire as a play frame calls it, with the given pad.
    void FireWith(int pad)
    {
        // Fire reads the pad through the kit, so the pad has to be set first.
        kit.pad = pad;
        cannon().Fire();
    }

    // The rest of a play frame's part for the cannon: Fire, then the shots.
    void FireAndMoveShots(int pad)
    {
        FireWith(pad);
        cannon().MoveShots();
    }

    void PlayFrames(int count, int pad)
    {
        // The same pad is held for every frame of the run.
        kit.pad = pad;
        for (int i = 0; i < count; ++i) Frame();
    }

    // No alien fires, so play frames stay in play.
    void CalmTheFormation() { game->fleet.alienFireThreshold = 500; }

    // Back in play with the latch still set: fire held fires nothing until it
    // has been up in a play frame.
    void ExpectHeldFireWaitsForAReleaseInPlay()
    {
        ASSERT_EQ(game->state, kStatePlay);
        ASSERT_EQ(fireLatch, 1) << "the release away from play was not seen";
        const std::int32_t before = cannon().shotsFired;
        kit.sounds.clear();
        // Three frames with fire held: no shot, no sound, slot 0 stays free.
        PlayFrames(3, kPadFire);
        EXPECT_EQ(cannon().shotsFired, before);
        EXPECT_EQ(cannon().shots[0].state, kFree);
        EXPECT_EQ(StartsOf(kSoundShot), 0);
        // One play frame with fire up clears the latch; the next press then fires once.
        PlayFrames(1, 0);
        EXPECT_EQ(fireLatch, 0);
        PlayFrames(1, kPadFire);
        EXPECT_EQ(cannon().shotsFired, before + 1);
        EXPECT_EQ(cannon().shots[0].state, kFlying);
        EXPECT_EQ(StartsOf(kSoundShot), 1);
    }
};

TEST_F(CannonTest, ResetsKeepOnlyWhatEachOneKeeps)
{
    using Reset = void (CPlayer::*)();
    // Each row names a reset and what it must leave in image, frame and shotsFired: continue keeps
    // the 37 shots fired, next stage keeps the powered image and its frame 2.
    struct Case {
        const char* name;
        Reset reset;
        std::int32_t image, frame, shotsFired;
    };
    // Start: a powered-up cannon mid-stage, odd fields so a kept value shows.
    const Case cases[] = {
        {"new game", &CPlayer::Reset, kImageCannon, 0, 0},
        {"continue", &CPlayer::ResetForContinue, kImageCannon, 0, 37},
        {"next stage", &CPlayer::ResetForStage, kImagePoweredCannon, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both latch values, so that a reset that set or cleared the latch would show.
        for (std::uint8_t latch : {std::uint8_t{0}, std::uint8_t{1}}) {
            CPlayer& p = cannon();
            p.state = kExploding;
            p.x = 17;
            p.y = 9;
            p.image = kImagePoweredCannon;
            p.frame = 2;
            p.shotsFired = 37;
            // Even slots flying, odd ones free, each with its own coordinates, so a slot a reset
            // failed to clear would show.
            for (int i = 0; i < kShotSlots; ++i) p.shots[i] = {i % 2 == 0 ? kFlying : kFree, 3 + i, -5 - i};
            fireLatch = latch;

            (p.*c.reset)();

            EXPECT_EQ(p.state, kAlive);
            EXPECT_EQ(p.x, 296);
            EXPECT_EQ(p.y, 414);
            EXPECT_EQ(p.image, c.image);
            EXPECT_EQ(p.frame, c.frame);
            EXPECT_EQ(p.shotsFired, c.shotsFired);
            for (const Shot& shot : p.shots) {
                EXPECT_EQ(shot.state, kFree);
                EXPECT_EQ(shot.x, 0);
                EXPECT_EQ(shot.y, 0);
            }
            EXPECT_EQ(fireLatch, latch) << "no reset touches the latch";
        }
    }
}

TEST_F(CannonTest, NewGameStartsFromTheNewGameReset)
{
    const CPlayer& p = cannon();
    EXPECT_EQ(p.state, kAlive);
    EXPECT_EQ(p.x, 296);
    EXPECT_EQ(p.y, 414);
    EXPECT_EQ(p.image, kImageCannon);
    EXPECT_EQ(p.frame, 0);
    EXPECT_EQ(p.shotsFired, 0);
    for (const Shot& shot : p.shots) EXPECT_EQ(shot.state, kFree);
}

TEST_F(CannonTest, MovesTwoPixelsWithinTheScreenAndDrawsItsImage)
{
    struct Case {
        std::int32_t x;
        int pad;
        std::int32_t image, frame;
        std::int32_t movedTo;
    };
    // Two pixels a move, held within 0 to 592. With both held, the rows fit left then right, each
    // within bounds: at 2, left reaches 0 and right brings it back to 2; at 592, left reaches 590
    // and right brings it back.
    const Case cases[] = {
        {296, 0, kImageCannon, 0, 296},
        {296, kPadFire, kImageCannon, 0, 296},
        {296, kPadLeft, kImageCannon, 0, 294},
        {296, kPadRight, kImageCannon, 0, 298},
        {296, kPadLeft | kPadRight, kImageCannon, 0, 296},
        {2, kPadLeft, kImageCannon, 0, 0},
        {0, kPadLeft, kImageCannon, 0, 0},
        {590, kPadRight, kImageCannon, 0, 592},
        {592, kPadRight, kImageCannon, 0, 592},
        // Both held: at 0 left cannot move, so right alone does.
        {0, kPadLeft | kPadRight, kImageCannon, 0, 2},
        {2, kPadLeft | kPadRight, kImageCannon, 0, 2},
        {592, kPadLeft | kPadRight, kImageCannon, 0, 592},
        {100, kPadLeft | kPadFire, kImagePoweredCannon, 0, 98},
        // An alive cannon draws its image index; the frame plays no part.
        {100, 0, kImagePoweredCannon, 2, 100},
        {100, 0, kImageCannon, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("x " + std::to_string(c.x) + " pad " + std::to_string(c.pad) + " image " +
                     std::to_string(c.image));
        kit.draws.clear();
        cannon().x = c.x;
        cannon().image = c.image;
        cannon().frame = c.frame;
        kit.pad = c.pad;
        cannon().Move();
        EXPECT_EQ(cannon().x, c.movedTo);
        EXPECT_EQ(cannon().y, 414);
        EXPECT_EQ(cannon().state, kAlive);
        // Exactly one draw per move: the cannon's image at its new x and y 414.
        const std::vector<Draw> drawn = {{ImageHandle(c.image), c.movedTo, 414}};
        EXPECT_EQ(kit.draws, drawn);
    }
}

TEST_F(CannonTest, ExplosionShowsTenElevenTwelveThenNothingAndNeverMovesOrFires)
{
    cannon().x = 120;
    cannon().image = kImagePoweredCannon;
    fireLatch = 0;
    StartExplosion(cannon());
    kit.pad = kPadLeft | kPadFire;
    // Images shown by the five Move calls; -1 means nothing drawn. The state turns kGone on the
    // third call, the one that shows 12.
    const std::int32_t shown[] = {10, 11, 12, -1, -1};
    const std::int32_t stateAfter[] = {kExploding, kExploding, kGone, kGone, kGone};
    for (int call = 0; call < 5; ++call) {
        SCOPED_TRACE(call);
        kit.draws.clear();
        cannon().Move();
        cannon().Fire();
        std::vector<Draw> expected;
        if (shown[call] >= 0) expected.push_back({ImageHandle(shown[call]), 120, 414});
        EXPECT_EQ(kit.draws, expected);
        EXPECT_EQ(cannon().state, stateAfter[call]);
        EXPECT_EQ(cannon().x, 120);
    }
    EXPECT_EQ(cannon().shots[0].state, kFree);
    EXPECT_EQ(cannon().shotsFired, 0);
    EXPECT_EQ(fireLatch, 0);
    EXPECT_TRUE(kit.sounds.empty());
}

TEST_F(CannonTest, FireDoesNotTouchTheLatchUnlessTheCannonIsAlive)
{
    // Every pairing of a non-alive state, a latch value and a pad.
    for (std::int32_t state : {kExploding, kGone}) {
        for (std::uint8_t latch : {std::uint8_t{0}, std::uint8_t{1}}) {
            for (int pad : {0, kPadFire}) {
                SCOPED_TRACE("state " + std::to_string(state) + " latch " + std::to_string(latch) + " pad " +
                             std::to_string(pad));
                cannon().state = state;
                fireLatch = latch;
                FireWith(pad);
                EXPECT_EQ(fireLatch, latch);
                EXPECT_EQ(cannon().shots[0].state, kFree);
            }
        }
    }
    EXPECT_TRUE(kit.sounds.empty());
}

TEST_F(CannonTest, PressTakesTheLowestFreeUsableSlot)
{
    struct Case {
        const char* name;
        bool powered;
        unsigned flying;  // bit i: slot i already flying
        int slot;         // taken, or -1
    };
    // Bit i of `flying` marks slot i busy. Without the power-up only slot 0 is usable; with it,
    // all ten. Example: 0x02b is binary 101011, so slots 0, 1, 3 and 5 are flying and slot 2 is
    // the lowest free one.
    const Case cases[] = {
        {"normal, all free", false, 0x000, 0},
        {"normal, slot 0 flying", false, 0x001, -1},
        {"normal, others flying", false, 0x3fe, 0},
        {"powered, all free", true, 0x000, 0},
        {"powered, 0 and 1 flying", true, 0x003, 2},
        {"powered, gaps", true, 0x02b, 2},
        {"powered, only 9 free", true, 0x1ff, 9},
        {"powered, only 0 free", true, 0x3fe, 0},
        {"powered, none free", true, 0x3ff, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cannon().Reset();
        cannon().x = 140;
        cannon().image = c.powered ? kImagePoweredCannon : kImageCannon;
        cannon().shotsFired = 19;
        Shot before[kShotSlots];
        for (int i = 0; i < kShotSlots; ++i) {
            // Busy slots get their own coordinates so that a slot overwritten by mistake shows.
            if ((c.flying >> i & 1u) != 0) cannon().shots[i] = {kFlying, 40 + i, 100 + i};
            before[i] = cannon().shots[i];
        }
        fireLatch = 0;
        kit.sounds.clear();

        FireWith(kPadFire);

        for (int i = 0; i < kShotSlots; ++i) {
            SCOPED_TRACE(i);
            const Shot& shot = cannon().shots[i];
            // The slot taken gets a flying shot at 140 + 22 = 162, y 382; every other slot must be
            // left as it was.
            const Shot expected = i == c.slot ? Shot{kFlying, 140 + 22, kShotStartY} : before[i];
            EXPECT_EQ(shot.state, expected.state);
            EXPECT_EQ(shot.x, expected.x);
            EXPECT_EQ(shot.y, expected.y);
        }
        const bool fired = c.slot >= 0;
        EXPECT_EQ(cannon().shotsFired, fired ? 20 : 19);
        // The latch is set only when a shot actually left.
        EXPECT_EQ(fireLatch, fired ? 1 : 0) << "a press that finds no slot leaves the latch clear";
        const std::vector<HeadlessKit::SoundEvent> shotSound = {
            {HeadlessKit::SoundCall::Start, SoundOf(kSoundShot), kPlayOnce, 1}};
        EXPECT_EQ(kit.sounds, fired ? shotSound : std::vector<HeadlessKit::SoundEvent>{});
    }
}

TEST_F(CannonTest, HeldButtonFiresOnceUntilReleased)
{
    cannon().image = kImagePoweredCannon;  // free slots are there, only the latch stops a shot
    // Five frames with fire held and the power-up on: one shot only, so slot 1 stays free.
    for (int i = 0; i < 5; ++i) FireAndMoveShots(kPadFire);
    EXPECT_EQ(cannon().shotsFired, 1);
    EXPECT_EQ(cannon().shots[1].state, kFree);
    EXPECT_EQ(StartsOf(kSoundShot), 1);

    FireAndMoveShots(kPadLeft);  // other bits held: fire is still up
    EXPECT_EQ(fireLatch, 0);
    FireAndMoveShots(kPadFire);
    EXPECT_EQ(cannon().shotsFired, 2);
    EXPECT_EQ(cannon().shots[1].state, kFlying);
    // Fired into slot 1 and moved once in the same call, so 4 above 382.
    EXPECT_EQ(cannon().shots[1].y, kShotStartY - 4);
    EXPECT_EQ(StartsOf(kSoundShot), 2);
}

TEST_F(CannonTest, PressWithTheShotStillUpFiresWhenItsSlotFrees)
{
    FireAndMoveShots(kPadFire);  // the shot's 1st move
    FireAndMoveShots(0);         // 2nd
    // Pressed again while slot 0 is busy: nothing now, and the latch stays clear.
    for (int frame = 3; frame <= 101; ++frame) {
        FireAndMoveShots(kPadFire);
        ASSERT_EQ(cannon().shotsFired, 1) << "frame " << frame;
        ASSERT_EQ(fireLatch, 0);
    }
    EXPECT_EQ(cannon().shots[0].state, kFree) << "freed by its 101st move";
    // With no latch left over from the missed presses, the next press fires at once.
    FireWith(kPadFire);
    EXPECT_EQ(cannon().shotsFired, 2);
    EXPECT_EQ(cannon().shots[0].state, kFlying);
    EXPECT_EQ(cannon().shots[0].y, kShotStartY);
    EXPECT_EQ(fireLatch, 1);
    EXPECT_EQ(StartsOf(kSoundShot), 2);
}

TEST_F(CannonTest, EveryShotThatLeavesCountsAndSoundsPastFifty)
{
    for (int press = 0; press < 60; ++press) {
        FireWith(kPadFire);
        // A frame with fire up clears the latch, so each loop pass is a fresh press.
        FireWith(0);
        cannon().shots[0].state = kFree;  // as a hit frees it
    }
    EXPECT_EQ(cannon().shotsFired, 60);
    EXPECT_EQ(StartsOf(kSoundShot), 60);
    // Sixty starts of the shot sound and no other sound event: neither the count nor the sound
    // stops at fifty.
    EXPECT_EQ(kit.sounds.size(), 60u);
}

TEST_F(CannonTest, PoweredUpCannonKeepsTenShotsInTheAirFromTenPresses)
{
    cannon().image = kImagePoweredCannon;
    for (int press = 0; press < 11; ++press) {
        FireAndMoveShots(kPadFire);
        FireAndMoveShots(0);
    }
    for (int i = 0; i < kShotSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cannon().shots[i].state, kFlying);
        // The shot from press i moves twice in each of the 11 - i pairs of calls from its own on,
        // 4 px each: slot 0 sits 88 above 382, at 294; slot 9 sits 16 above, at 366.
        EXPECT_EQ(cannon().shots[i].y, kShotStartY - 8 * (kShotSlots + 1 - i));
    }
    // Ten slots fill from ten presses, so press eleven finds none.
    EXPECT_EQ(cannon().shotsFired, 10) << "the eleventh press found no slot";
}

TEST_F(CannonTest, ShotClimbsFourAFrameAndIsFreedAndStillDrawnAtMinus22)
{
    cannon().shots[3] = {kFlying, 77, kShotStartY};
    cannon().shots[7] = {kFree, 5, 5};  // a free slot is neither moved nor drawn
    for (int move = 1; move <= 100; ++move) {
        kit.draws.clear();
        cannon().MoveShots();
        const std::vector<Draw> drawn = {{ImageHandle(kImagePlayerShot), 77, kShotStartY - 4 * move}};
        ASSERT_EQ(kit.draws, drawn) << "move " << move;
        ASSERT_EQ(cannon().shots[3].state, kFlying) << "move " << move;
    }
    // After 100 moves of 4 the shot is at 382 - 400 = -18.
    EXPECT_EQ(cannon().shots[3].y, -18);

    kit.draws.clear();
    cannon().MoveShots();
    // The 101st move takes it to -22, draws it there and frees it in that same call.
    const std::vector<Draw> last = {{ImageHandle(kImagePlayerShot), 77, -22}};
    EXPECT_EQ(kit.draws, last);
    EXPECT_EQ(cannon().shots[3].state, kFree);
    EXPECT_EQ(cannon().shots[3].y, -22);

    kit.draws.clear();
    cannon().MoveShots();
    // Free now, so it is neither drawn nor moved again.
    EXPECT_TRUE(kit.draws.empty());
    EXPECT_EQ(cannon().shots[3].y, -22);
    EXPECT_EQ(cannon().shots[7].y, 5);
}

TEST_F(CannonTest, EveryFlyingSlotMovesInSlotOrderEvenWithoutThePowerUp)
{
    ASSERT_FALSE(cannon().IsPoweredUp());
    std::vector<Draw> expected;
    for (int i = 0; i < kShotSlots; ++i) {
        cannon().shots[i] = {kFlying, 10 * i, 200 + i};
        // Each shot climbs 4, from 200 + i to 196 + i, and is drawn in slot order.
        expected.push_back({ImageHandle(kImagePlayerShot), 10 * i, 196 + i});
    }
    cannon().MoveShots();
    EXPECT_EQ(kit.draws, expected);
}

TEST_F(CannonTest, PlayFrameDrawsFieldPanelCannonThenTheNewShotFourAboveItsStart)
{
    CalmTheFormation();
    game->state = kStatePlay;
    cannon().x = 100;
    kit.pad = kPadRight | kPadFire;
    Frame();
    // Field 2, panel 18, then the cannon moved by this frame's pad, then its shot.
    ASSERT_GE(kit.draws.size(), 22u);
    // Draws 0 to 1 are the field and 2 to 19 the panel, so the panel's last draw is at 19, the
    // cannon at 20, and its shot at 21.
    EXPECT_EQ(kit.draws[19], (Draw{ImageHandle(kImageDigit0 + 3), 586, 4}));
    // Moved right by this frame's pad, from 100 to 102, before it is drawn.
    EXPECT_EQ(kit.draws[20], (Draw{ImageHandle(kImageCannon), 102, 414}));
    // The shot starts at 102 + 22 = 124 and moves once this frame: 382 - 4 = 378.
    EXPECT_EQ(kit.draws[21], (Draw{ImageHandle(kImagePlayerShot), 124, 378}));
    EXPECT_EQ(DrawsOf(kImagePlayerShot).size(), 1u);
    EXPECT_EQ(cannon().shots[0].x, 124);
    EXPECT_EQ(StartsOf(kSoundShot), 1);
    EXPECT_EQ(cannon().shotsFired, 1);
}

TEST_F(CannonTest, ReleaseDuringMissIsNotSeenAfterTheContinue)
{
    CalmTheFormation();
    game->state = kStatePlay;
    PlayFrames(1, kPadFire);
    ASSERT_EQ(cannon().shotsFired, 1);
    game->score.lives = 2;
    game->ChangeState(kStateMiss);
    // Ten miss frames with fire up; that release must not clear the latch.
    PlayFrames(10, 0);
    // Start continues with fire up, and the shot from before the miss is gone.
    PlayFrames(1, kPadStart);  // continue, with fire up
    ASSERT_EQ(cannon().shots[0].state, kFree);
    ExpectHeldFireWaitsForAReleaseInPlay();
}

TEST_F(CannonTest, ReleaseOnStageClearAndTitleIsNotSeenInTheNextStage)
{
    CalmTheFormation();
    game->state = kStatePlay;
    PlayFrames(1, kPadFire);
    // The latch set in play has to survive stage clear and the title too.
    game->ChangeState(kStateStageClear);
    PlayFrames(10, 0);
    PlayFrames(1, kPadStart);  // on to the title
    ASSERT_EQ(game->state, kStateTitle);
    ASSERT_EQ(cannon().shotsFired, 0);
    PlayFrames(10, 0);
    PlayFrames(1, kPadStart);  // the intro starts
    // The intro runs its six seconds with fire held.
    for (int frame = 0; frame < 1000 && game->state == kStateTitle; ++frame) PlayFrames(1, kPadFire);
    CalmTheFormation();
    ExpectHeldFireWaitsForAReleaseInPlay();
}

// Random play through every state, with the formation marching and firing.
TEST_F(CannonTest, CannonAndShotsStayInTheirRangesThroughLongRandomPlay)
{
    // A fixed seed makes every run press the same pads.
    std::mt19937 random(20240611u);
    const int pads[] = {0, kPadLeft, kPadRight, kPadFire, kPadLeft | kPadFire, kPadRight | kPadFire,
                        kPadLeft | kPadRight, kPadLeft | kPadRight | kPadFire};
    int held = 0;
    int heldFrames = 0;
    int playFrames = 0;
    int mostInFlight = 0;
    std::int32_t leftMost = 592, rightMost = 0;
    for (int frame = 0; frame < 40000; ++frame) {
        if (heldFrames == 0) {
            held = pads[random() % std::size(pads)];
            // One hold in five lasts 1 to 300 frames, the rest 1 to 20.
            heldFrames = 1 + static_cast<int>(random() % 5 == 0 ? random() % 300 : random() % 20);
            // One hold in eight adds start, so the run moves through every state and back into
            // play.
            if (random() % 8 == 0) held |= kPadStart;
        }
        --heldFrames;
        // Now and then the red saucer's power-up.
        if (game->state == kStatePlay && cannon().state == kAlive && random() % 700 == 0)
            cannon().image = kImagePoweredCannon;
        kit.pad = held;
        if (game->state == kStatePlay) ++playFrames;
        Frame();

        const CPlayer& p = cannon();
        ASSERT_EQ(p.x % 2, 0) << "frame " << frame;
        ASSERT_GE(p.x, 0) << "frame " << frame;
        ASSERT_LE(p.x, 592) << "frame " << frame;
        ASSERT_EQ(p.y, 414) << "frame " << frame;
        int inFlight = 0;
        for (const Shot& shot : p.shots) {
            ASSERT_TRUE(shot.state == kFlying || shot.state == kFree) << "frame " << frame;
            if (shot.state == kFlying) ++inFlight;
        }
        if (p.image == kImageCannon) {
            // Without the power-up, no slot but 0 ever holds a flying shot.
            for (int i = 1; i < kShotSlots; ++i) ASSERT_EQ(p.shots[i].state, kFree) << "frame " << frame;
        }
        ASSERT_GE(scrollOffset, 0) << "frame " << frame;
        ASSERT_LE(scrollOffset, 447) << "frame " << frame;
        mostInFlight = std::max(mostInFlight, inFlight);
        leftMost = std::min(leftMost, p.x);
        rightMost = std::max(rightMost, p.x);
    }
    // The run did reach what it is meant to exercise.
    EXPECT_GT(playFrames, 10000);
    EXPECT_EQ(leftMost, 0);
    EXPECT_EQ(rightMost, 592);
    EXPECT_GT(mostInFlight, 1);
}

}  // namespace
