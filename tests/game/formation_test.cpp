// The alien formation: its march and turns, its fire, its shots, its count
// and its two animations.
#include "game_fixture.h"

#include <array>
#include <deque>
#include <initializer_list>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Draw = HeadlessKit::Draw;

// No alien comes within 60 pixels of this, so Move draws no number.
constexpr std::int32_t kFarCannonX = -1000;

// The defaulted == lets whole vectors of spots be matched in one expectation.
struct Spot {
    int x, y;
    bool operator==(const Spot&) const = default;
};

// Lets the test framework print spots in failure messages.
std::ostream& operator<<(std::ostream& out, const Spot& spot) { return out << "(" << spot.x << ", " << spot.y << ")"; }

class FormationTest : public GameTest {
protected:
    CAlienFleet& Fleet() { return game->fleet; }

    // Every alien gone but the listed ones, which stay alive where Reset put them.
    void LeaveAlive(std::initializer_list<int> alive)
    {
        // Positions are untouched, so a kept alien still stands in the grid cell Reset gave it
        // unless the test moves it.
        for (Actor& alien : Fleet().aliens) alien.state = kGone;
        for (int i : alive) Fleet().aliens[i].state = kAlive;
    }

    // Writes the same record a hit leaves: exploding, explosion image, first picture.
    void Explode(int i)
    {
        Actor& alien = Fleet().aliens[i];
        alien.state = kExploding;
        alien.image = kImageExplosion;
        alien.frame = 0;
    }

    // Where the live aliens were drawn since the last clear, in drawing order.
    std::vector<Spot> LiveAlienSpots() const
    {
        // Both kImageAlien and kImageAlien + 1 count, one per animation frame, while explosions
        // and shots are left out. The caller must clear kit.draws for the spots to cover one
        // frame.
        std::vector<Spot> spots;
        for (const Draw& draw : kit.draws)
            if (draw.image == ImageHandle(kImageAlien) || draw.image == ImageHandle(kImageAlien + 1))
                spots.push_back({draw.x, draw.y});
        return spots;
    }

    // Passes kFarCannonX, so no alien is in firing range and no random number is drawn.
    void Moves(int count)
    {
        for (int k = 0; k < count; ++k) Fleet().Move(kFarCannonX);
    }

    void Idles(int count)
    {
        for (int k = 0; k < count; ++k) Fleet().Idle();
    }
};

// Alien i stands in column i % 8 and row i / 8, at x 96 + 56 × column and y 56 + 36 × row. For
// example, alien 13 is column 5, row 1, at (376, 92).
TEST_F(FormationTest, ResetStandsEveryAlienInItsGridCellMovingRightCalmlyWithNoShots)
{
    // Leave the fleet as a long game might.
    for (Actor& alien : Fleet().aliens) alien = {kGone, 700, 500, kImageExplosion, 2};
    Explode(3);
    for (Shot& shot : Fleet().alienShots) shot = {kFlying, 10, 20};
    Fleet().alienDx = -4;
    Fleet().alienFireThreshold = 495;

    Fleet().Reset();

    struct Case {
        int index, x, y;
    };
    const Case cases[] = {{0, 96, 56}, {3, 264, 56}, {7, 488, 56}, {8, 96, 92}, {13, 376, 92},
                          {22, 432, 128}, {25, 152, 164}, {32, 96, 200}, {39, 488, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Actor& alien = Fleet().aliens[c.index];
        EXPECT_EQ(alien.state, kAlive);
        EXPECT_EQ(alien.x, c.x);
        EXPECT_EQ(alien.y, c.y);
        EXPECT_EQ(alien.image, kImageAlien);
        EXPECT_EQ(alien.frame, 0);
    }
    for (const Actor& alien : Fleet().aliens) EXPECT_EQ(alien.state, kAlive);
    for (const Shot& shot : Fleet().alienShots) EXPECT_EQ(shot.state, kFree);
    EXPECT_EQ(Fleet().alienDx, 1);
    EXPECT_EQ(Fleet().alienFireThreshold, 498);
}

// The rightmost alien starts at 488 and steps 1 a frame. After 103 frames it is at 591, and frame
// 104 takes it to 592, where the formation turns.
TEST_F(FormationTest, FormationTurnsInItsHundredAndFourthPlayFrame)
{
    game->state = kStatePlay;
    // Alien 0, the nearest, starts at x 96, more than 59 from x 0, and moves away until the turn.
    game->player.x = 0;  // beyond every alien's reach: nothing fires, nothing collides
    for (int frame = 1; frame <= 103; ++frame) Frame();
    std::vector<Spot> spots = LiveAlienSpots();
    // All 40 aliens are drawn in index order, so spots[7] is alien 7 and spots[39] is alien 39.
    ASSERT_EQ(spots.size(), 40u);
    EXPECT_EQ(spots[7], (Spot{591, 56}));
    EXPECT_EQ(Fleet().alienDx, 1);

    Frame();
    spots = LiveAlienSpots();
    ASSERT_EQ(spots.size(), 40u);
    EXPECT_EQ(spots[7], (Spot{592, 56})) << "the step down shows only from the next frame";
    // 96 plus 104 steps of 1 gives alien 0 at 200.
    EXPECT_EQ(spots[0], (Spot{200, 56}));
    EXPECT_EQ(Fleet().alienDx, -1);

    Frame();
    spots = LiveAlienSpots();
    ASSERT_EQ(spots.size(), 40u);
    // Frame 105 steps back 1 and shows the drop: 592 - 1 = 591 and 56 + 16 = 72.
    EXPECT_EQ(spots[7], (Spot{591, 72}));
    EXPECT_EQ(spots[0], (Spot{199, 72}));
    EXPECT_EQ(spots[39], (Spot{591, 216}));
    EXPECT_EQ(game->state, kStatePlay);
    EXPECT_EQ(kit.randomDraws, 0);
}

// A turn flips the step's sign and drops every alien 16 once a stepped x is 0 or less, or 592 or
// more. 591 + 1 = 592 turns and 590 + 1 does not; -1 + 1 = 0 turns even while moving right.
TEST_F(FormationTest, TurnsWhenAnAlienReachesXZeroOr592AfterItsStep)
{
    struct Case {
        const char* name;
        std::int32_t xBefore, dx;
        bool turns;
    };
    const Case cases[] = {
        {"reaches the right side", 591, 1, true},
        {"one short of the right side", 590, 1, false},
        {"reaches the left side", 1, -1, true},
        {"one short of the left side", 2, -1, false},
        {"at the left side while moving right", -1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fleet().Reset();
        // Only alien 12, in row 1 at y 92, is alive, and it is placed at the side.
        LeaveAlive({12});
        Fleet().aliens[12].x = c.xBefore;
        Fleet().alienDx = c.dx;

        Fleet().Move(kFarCannonX);

        const std::int32_t down = c.turns ? 16 : 0;
        EXPECT_EQ(Fleet().alienDx, c.turns ? -c.dx : c.dx);
        EXPECT_EQ(Fleet().aliens[12].y, 92 + down);
        // Gone aliens march and step down with the formation, unseen.
        EXPECT_EQ(Fleet().aliens[0].x, 96 + c.dx);
        EXPECT_EQ(Fleet().aliens[0].y, 56 + down);
    }
}

// Alien 0 steps to 0 and alien 39 to 592 in the same Move. The step goes from -1 to 1, not back to
// -1, and each alien drops 16 only once.
TEST_F(FormationTest, AliensAtBothSidesTurnTheFormationOnlyOnceAFrame)
{
    Fleet().alienDx = -1;
    Fleet().aliens[0].x = 1;    // to x 0
    Fleet().aliens[39].x = 593; // to x 592

    Fleet().Move(kFarCannonX);

    EXPECT_EQ(Fleet().alienDx, 1);
    EXPECT_EQ(Fleet().aliens[0].y, 56 + 16);
    EXPECT_EQ(Fleet().aliens[39].y, 200 + 16);
}

// The explosion's picture advances before the side test, so an alien on its last picture is gone
// by then and cannot turn the formation.
TEST_F(FormationTest, ExplodingAlienAtASideTurnsTheFormationButAGoneOneNever)
{
    struct Case {
        const char* name;
        std::int32_t state, frame;
        bool turns;
    };
    const Case cases[] = {
        {"alive", kAlive, 0, true},
        {"exploding, first picture", kExploding, 0, true},
        {"exploding, second picture", kExploding, 1, true},
        {"exploding, last picture: gone by the time of the test", kExploding, 2, false},
        {"gone", kGone, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fleet().Reset();
        LeaveAlive({});
        Actor& edge = Fleet().aliens[20];
        // Alien 20 is in row 2 at y 128, one step from the right side; a turn drops it to 144.
        edge = {c.state, 591, 128, c.state == kAlive ? kImageAlien : kImageExplosion, c.frame};

        Fleet().Move(kFarCannonX);

        EXPECT_EQ(Fleet().alienDx, c.turns ? -1 : 1);
        EXPECT_EQ(edge.y, c.turns ? 144 : 128);
    }
}

// A step of 2 or 4 can carry the alien past the side before the turn. For example, 591 + 2 = 593
// is drawn and the step becomes -2. The next Move brings it back to 591 and down to 108, with no
// second turn.
TEST_F(FormationTest, FastStepDrawsTheOutermostAlienPastTheSideThenBackInside)
{
    struct Case {
        std::int32_t dx, xBefore, drawnX;
    };
    const Case cases[] = {{2, 591, 593}, {4, 591, 595}, {4, 589, 593}, {-2, 1, -1}, {-4, 1, -3}, {-4, 3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.dx << " from x " << c.xBefore);
        Fleet().Reset();
        LeaveAlive({9});
        Fleet().aliens[9].x = c.xBefore;
        Fleet().alienDx = c.dx;

        kit.draws.clear();
        Fleet().Move(kFarCannonX);
        // Only alien 9 is alive, so one spot is drawn, still at row 1's y of 92 because the drop
        // shows only on the next Move.
        EXPECT_EQ(LiveAlienSpots(), std::vector<Spot>{(Spot{c.drawnX, 92})});
        EXPECT_EQ(Fleet().alienDx, -c.dx);

        kit.draws.clear();
        Fleet().Move(kFarCannonX);
        EXPECT_EQ(LiveAlienSpots(), std::vector<Spot>{(Spot{c.xBefore, 108})});
        EXPECT_EQ(Fleet().alienDx, -c.dx) << "back inside: no second turn";
    }
}

// --- fire ---

TEST_F(FormationTest, AlienFiresOnlyWithinFiftyNinePixelsOfTheCannonAfterItsStep)
{
    constexpr std::int32_t cannonX = 300;
    struct Case {
        std::int32_t offsetAfterStep;
        int draws;
    };
    // Stepped offsets up to 59 either way draw one number; 60 and beyond draw none.
    const Case cases[] = {{59, 1}, {-59, 1}, {0, 1}, {60, 0}, {-60, 0}, {200, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alien x - cannon x = " << c.offsetAfterStep);
        Fleet().Reset();
        LeaveAlive({17});
        // Placed one left of the wanted spot, because Move steps right by 1 before measuring the
        // distance.
        Fleet().aliens[17].x = cannonX + c.offsetAfterStep - 1;  // one step right
        kit.randomDraws = 0;
        // The scripted 500 exceeds the 498 threshold Reset sets, so a case that draws fires into
        // slot 0.
        kit.randomScript = {500};

        Fleet().Move(cannonX);

        EXPECT_EQ(kit.randomDraws, c.draws);
        EXPECT_EQ(Fleet().alienShots[0].state, c.draws == 1 ? kFlying : kFree);
        // Clears a number left unused by a case that drew nothing, so it cannot reach the next
        // case.
        kit.randomScript.clear();
    }
}

TEST_F(FormationTest, EachLiveAlienInRangeDrawsOnceInIndexOrderAndFillsTheFirstFreeSlots)
{
    // Cannon at 300: after the step columns 3 (x 265) and 4 (x 321) are in range.
    Explode(4);
    Fleet().aliens[11].state = kGone;
    // In range and alive, in index order: 3, 12, 19, 20, 27, 28, 35, 36.
    kit.randomScript = {0, 0, 500, 0, 0, 0, 0, 499};
    // Slots 0 and 2 are taken, so the two new shots go to slots 1 and 3, the first free ones in
    // slot order.
    Fleet().alienShots[0] = {kFlying, 7, 9};
    Fleet().alienShots[2] = {kFlying, 11, 13};

    Fleet().Move(300);

    EXPECT_EQ(kit.randomDraws, 8);
    EXPECT_EQ(kit.randomRanges, std::set<int>{500}) << "each a number from 0 to 500";
    EXPECT_TRUE(kit.randomScript.empty());
    const Shot& first = Fleet().alienShots[1];
    EXPECT_EQ(first.state, kFlying);
    EXPECT_EQ(first.x, 265) << "alien 19's left edge";
    // A shot starts 32 below its alien's y, and alien 19 in row 2 stands at 128.
    EXPECT_EQ(first.y, 128 + 32);
    const Shot& second = Fleet().alienShots[3];
    EXPECT_EQ(second.state, kFlying);
    EXPECT_EQ(second.x, 321) << "alien 36's left edge";
    EXPECT_EQ(second.y, 200 + 32);
    EXPECT_EQ(Fleet().alienShots[0].x, 7);
    EXPECT_EQ(Fleet().alienShots[2].x, 11);
    EXPECT_EQ(Fleet().alienShots[4].state, kFree);
}

// A shot needs a draw strictly above the threshold: 499 against 498 fires, 498 does not.
TEST_F(FormationTest, AlienFiresOnlyWhenTheDrawExceedsTheThreshold)
{
    struct Case {
        std::int32_t threshold;
        int draw;
        bool fires;
    };
    const Case cases[] = {{498, 500, true}, {498, 499, true}, {498, 498, false}, {498, 0, false},
                          {495, 496, true}, {495, 495, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << ", draw " << c.draw);
        Fleet().Reset();
        LeaveAlive({0});
        Fleet().alienFireThreshold = c.threshold;
        kit.randomScript = {c.draw};

        // Alien 0 steps from 96 to 97, level with the cannon, so it draws exactly one number.
        Fleet().Move(97);

        EXPECT_TRUE(kit.randomScript.empty());
        EXPECT_EQ(Fleet().alienShots[0].state, c.fires ? kFlying : kFree);
    }
}

TEST_F(FormationTest, FullSlotsStillDrawANumberForEveryAlienInRange)
{
    LeaveAlive({0});
    for (int slot = 0; slot < kShotSlots; ++slot) Fleet().alienShots[slot] = {kFlying, 10 * slot, 100};
    // A number is still drawn with every slot taken, and each slot keeps its shot unchanged.
    kit.randomScript = {500};

    Fleet().Move(97);

    EXPECT_EQ(kit.randomDraws, 1);
    for (int slot = 0; slot < kShotSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(Fleet().alienShots[slot].state, kFlying);
        EXPECT_EQ(Fleet().alienShots[slot].x, 10 * slot);
        EXPECT_EQ(Fleet().alienShots[slot].y, 100);
    }
}

// The shot is placed 32 below its alien and then falls 2 in the same frame, so it first shows at
// 56 + 34 = 90.
TEST_F(FormationTest, ShotFirstShowsThirtyFourPixelsBelowTheFiringAliensRow)
{
    struct Case {
        const char* name;
        std::int32_t shift, cannonX;
        std::deque<int> script;  // one draw for each live alien in range
        Spot shot;
    };
    const Case cases[] = {
        // Columns 3 and 4 in range; the second draw is alien 4's.
        {"no turn", 0, 296, {0, 500, 0, 0, 0, 0, 0, 0, 0, 0}, {321, 90}},
        // Columns 6 and 7 in range; the second draw is alien 7's, which reaches x 592 and
        // so turns the formation in the same frame.
        {"turn in the same frame", 103, 560, {0, 500, 0, 0, 0, 0, 0, 0, 0, 0}, {592, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fleet().Reset();
        // A shift of 103 puts alien 7 at 488 + 103 = 591, one step from the right side.
        for (Actor& alien : Fleet().aliens) alien.x += c.shift;
        game->state = kStatePlay;
        game->player.x = c.cannonX;
        // Ten numbers: two columns in range, each with five aliens alive after Reset.
        kit.randomScript = c.script;

        Frame();

        EXPECT_TRUE(kit.randomScript.empty());
        // The single alien shot drawn is at the firing alien's stepped x: 320 + 1 = 321, or 591 +
        // 1 = 592.
        EXPECT_EQ(DrawsOf(kImageAlienShot), std::vector<Draw>{(Draw{ImageHandle(kImageAlienShot), c.shot.x, c.shot.y})});
    }
    EXPECT_EQ(Fleet().aliens[7].y, 56 + 16) << "the turn moved the alien, not its shot";
}

TEST_F(FormationTest, IdleNeitherMarchesNorTurnsNorFires)
{
    // Each setting below would show at once under Move: a fast step, a threshold any draw passes,
    // an alien past the side.
    Fleet().alienDx = 4;
    Fleet().alienFireThreshold = -1;  // any draw would fire
    Fleet().aliens[7].x = 600;         // beyond the right side
    std::vector<Spot> before;
    for (const Actor& alien : Fleet().aliens) before.push_back({alien.x, alien.y});

    // 62 calls pass Idle's 31st and 62nd calls, flipping the frames and back; the spot checks
    // accept either frame's image.
    Idles(62);

    std::vector<Spot> after;
    for (const Actor& alien : Fleet().aliens) after.push_back({alien.x, alien.y});
    EXPECT_EQ(after, before);
    EXPECT_EQ(Fleet().alienDx, 4);
    EXPECT_EQ(kit.randomDraws, 0);
    for (const Shot& shot : Fleet().alienShots) EXPECT_EQ(shot.state, kFree);
    kit.draws.clear();
    Fleet().Idle();
    // The spots match the stored positions in index order, so alien 7 is still drawn at x 600.
    EXPECT_EQ(LiveAlienSpots(), before) << "drawn where they stand";
}

// --- shots ---

TEST_F(FormationTest, ShotsFallTwoPixelsAFrameAndAreFreedOncePastTheScreensHeight)
{
    // Falling 2, 446 becomes 448 and is still drawn, while 447 becomes 449, which frees the slot
    // and clears it to (0, 0).
    Fleet().alienShots[0] = {kFlying, 30, 446};
    Fleet().alienShots[1] = {kFlying, 40, 447};
    Fleet().alienShots[2] = {kFree, 50, 10};
    Fleet().alienShots[3] = {kFlying, 60, 100};

    Fleet().MoveShots();

    const int shot = ImageHandle(kImageAlienShot);
    EXPECT_EQ(kit.draws, (std::vector<Draw>{{shot, 30, 448}, {shot, 60, 102}})) << "448 is still drawn";
    EXPECT_EQ(Fleet().alienShots[0].state, kFlying);
    EXPECT_EQ(Fleet().alienShots[1].state, kFree);
    EXPECT_EQ(Fleet().alienShots[1].x, 0);
    EXPECT_EQ(Fleet().alienShots[1].y, 0);
    EXPECT_EQ(Fleet().alienShots[2].state, kFree);
    EXPECT_EQ(Fleet().alienShots[2].y, 10) << "a free slot is passed over";

    kit.draws.clear();
    // The second call takes slot 0 from 448 to 450 and frees it, so only slot 3 is drawn.
    Fleet().MoveShots();
    EXPECT_EQ(kit.draws, (std::vector<Draw>{{shot, 60, 104}}));
    EXPECT_EQ(Fleet().alienShots[0].state, kFree);
}

// --- count ---

TEST_F(FormationTest, CountAliveSpeedsUpAndAngersTheFormationByItsLiveAliensOnly)
{
    struct Case {
        const char* name;
        int alive, exploding;
        std::int32_t dxBefore, dxAfter, threshold;
        bool none;
    };
    // Threshold 495 once 19 or fewer are alive, while 20 keep 498. Five alive doubles the step and
    // keeps its sign, and one alive sets it to 4 in its direction. Exploding aliens never count.
    const Case cases[] = {
        {"full formation", 40, 0, 1, 1, 498, false},
        {"twenty alive is still calm", 20, 0, -1, -1, 498, false},
        {"nineteen alive and more exploding", 19, 10, 1, 1, 495, false},
        {"six alive", 6, 0, -1, -1, 495, false},
        {"five alive, moving right", 5, 0, 1, 2, 495, false},
        {"five alive, moving left", 5, 0, -1, -2, 495, false},
        {"five alive besides an explosion", 5, 1, -1, -2, 495, false},
        {"one alive, moving left", 1, 0, -1, -4, 495, false},
        {"one alive besides four explosions, moving right", 1, 4, 2, 4, 495, false},
        {"none alive while two explode", 0, 2, -2, -2, 498, true},
        {"none at all", 0, 0, 1, 1, 498, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fleet().Reset();
        // The first alive indices stay alive, the next exploding ones explode and the rest are
        // gone.
        for (int i = 0; i < kAlienCount; ++i) {
            if (i >= c.alive + c.exploding)
                Fleet().aliens[i].state = kGone;
            else if (i >= c.alive)
                Explode(i);
        }
        Fleet().alienDx = c.dxBefore;

        // CountAlive returns true only when no alien is alive, and then leaves step and threshold
        // as they were, as the -2 and 498 case shows.
        EXPECT_EQ(Fleet().CountAlive(), c.none);
        EXPECT_EQ(Fleet().alienDx, c.dxAfter);
        EXPECT_EQ(Fleet().alienFireThreshold, c.threshold);
    }
}

TEST_F(FormationTest, CountSkippingFiveKeepsTheSlowStepUntilOneAlienIsLeft)
{
    // The doubling comes only at exactly five. Skipping from six to four keeps -1 through four,
    // three and two, and a count of one then sets -4.
    Fleet().alienDx = -1;
    struct Case {
        int alive;
        std::int32_t dx;
    };
    const Case cases[] = {{6, -1}, {4, -1}, {3, -1}, {2, -1}, {1, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alive);
        // The fleet is not reset between cases, so each case adds to the previous case's gone
        // aliens, and the step carries over.
        for (int i = c.alive; i < kAlienCount; ++i) Fleet().aliens[i].state = kGone;
        EXPECT_FALSE(Fleet().CountAlive());
        EXPECT_EQ(Fleet().alienDx, c.dx);
    }
}

// --- animation ---

TEST_F(FormationTest, ThirtyFirstMoveFlipsEveryAlienWhateverItsState)
{
    // Alien 1 is gone and alien 2 starts on frame 1, showing that the flip reaches both.
    Fleet().aliens[1].state = kGone;
    Fleet().aliens[2].frame = 1;
    Moves(30);
    EXPECT_EQ(Fleet().aliens[0].frame, 0);
    EXPECT_EQ(Fleet().aliens[1].frame, 0);
    EXPECT_EQ(Fleet().aliens[2].frame, 1);

    kit.draws.clear();
    // The 31st Move flips frames before drawing. Alien 0 is drawn with kImageAlien + 1, and alien
    // 2, back on frame 0, with kImageAlien. Gone alien 1 is not drawn, so alien 2 is draws[1].
    Moves(1);
    EXPECT_EQ(Fleet().aliens[0].frame, 1);
    EXPECT_EQ(Fleet().aliens[1].frame, 1) << "a gone alien flips too";
    EXPECT_EQ(Fleet().aliens[2].frame, 0);
    ASSERT_GE(kit.draws.size(), 2u);
    EXPECT_EQ(kit.draws[0].image, ImageHandle(kImageAlien + 1)) << "flipped before it is drawn";
    EXPECT_EQ(kit.draws[1].image, ImageHandle(kImageAlien));
}

TEST_F(FormationTest, IdleAndMoveKeepTheirOwnAnimationPhase)
{
    // Move and Idle count their calls separately, and each flips only on its own 31st call.
    Moves(20);
    Idles(11);
    EXPECT_EQ(Fleet().aliens[0].frame, 0) << "31 calls in all, but neither routine's 31st";
    Moves(10);
    EXPECT_EQ(Fleet().aliens[0].frame, 0);
    Moves(1);
    EXPECT_EQ(Fleet().aliens[0].frame, 1) << "the 31st Move";
    Idles(19);
    EXPECT_EQ(Fleet().aliens[0].frame, 1);
    Idles(1);
    EXPECT_EQ(Fleet().aliens[0].frame, 0) << "the 31st Idle";
}

TEST_F(FormationTest, ResetLeavesBothAnimationCounters)
{
    // Reset puts the frames to 0 but keeps both call counts. Twenty Moves before it and eleven
    // after make the 31st, as do 25 Idles and six.
    Moves(20);
    Idles(25);
    Fleet().aliens[0].frame = 1;
    Fleet().Reset();
    EXPECT_EQ(Fleet().aliens[0].frame, 0);

    Moves(10);
    EXPECT_EQ(Fleet().aliens[0].frame, 0);
    Moves(1);
    EXPECT_EQ(Fleet().aliens[0].frame, 1) << "the 31st Move since the program started";
    Idles(5);
    EXPECT_EQ(Fleet().aliens[0].frame, 1);
    Idles(1);
    EXPECT_EQ(Fleet().aliens[0].frame, 0) << "the 31st Idle since the program started";
}

// Counted from kImageBase, the explosion pictures run 10, 11, 12, one per call. When the routine's
// 31st call falls on them, the flip skips or repeats one: counter 30 makes the first call the
// 31st, so 10 never shows, and counter 29 repeats 10.
TEST_F(FormationTest, ExplosionMeetingAFlipSkipsOrRepeatsAPicture)
{
    struct Case {
        const char* name;
        std::int32_t counterAtFirstStep;
        std::vector<int> images;
    };
    const Case cases[] = {
        {"no flip", 0, {10, 11, 12}},
        {"flip instead of 10", 30, {11, 12}},
        {"flip instead of 11", 29, {10, 10, 11, 12}},
        {"flip instead of 12", 28, {10, 11, 11, 12}},
    };
    struct Routine {
        const char* name;
        std::int32_t* counter;
        bool moves;
    };
    // Both routines' counters are reached by pointer, so one case table runs against each.
    const Routine routines[] = {{"Move", &fleetMoveCounter, true}, {"Idle", &fleetIdleCounter, false}};
    for (const Routine& routine : routines) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << routine.name << ": " << c.name);
            Fleet().Reset();
            LeaveAlive({});
            Explode(0);
            *routine.counter = c.counterAtFirstStep;
            kit.draws.clear();

            // Six calls exceed the longest run of four pictures, so the alien must be gone by the
            // end.
            if (routine.moves)
                Moves(6);
            else
                Idles(6);

            std::vector<int> shown;
            for (const Draw& draw : kit.draws) shown.push_back(draw.image - kImageBase);
            EXPECT_EQ(shown, c.images);
            EXPECT_EQ(Fleet().aliens[0].state, kGone);
            // One picture a call: Move draws each where this call's step took the alien.
            for (std::size_t call = 0; call < kit.draws.size(); ++call)
                EXPECT_EQ((Spot{kit.draws[call].x, kit.draws[call].y}),
                          (Spot{96 + (routine.moves ? static_cast<int>(call) + 1 : 0), 56}))
                    << "call " << call + 1;
        }
    }
}

// --- a long game ---

// The first broken rule of the formation's records, or "" when none is.
std::string BrokenFormationRule(const CAlienFleet& fleet)
{
    // Each check runs only while nothing has been recorded, so the first broken rule is the one
    // returned.
    std::ostringstream broken;
    for (int i = 0; i < kAlienCount && broken.str().empty(); ++i) {
        const Actor& alien = fleet.aliens[i];
        // A live alien shows kImageAlien on frame 0 or 1, and an exploding one shows the explosion
        // image on frames 0 to 2.
        if (alien.state == kAlive && (alien.image != kImageAlien || alien.frame < 0 || alien.frame > 1))
            broken << "live alien " << i << " has image " << alien.image << " frame " << alien.frame;
        else if (alien.state == kExploding && (alien.image != kImageExplosion || alien.frame < 0 || alien.frame > 2))
            broken << "exploding alien " << i << " has image " << alien.image << " frame " << alien.frame;
        else if (alien.state != kAlive && alien.state != kExploding && alien.state != kGone)
            broken << "alien " << i << " has state " << alien.state;
    }
    const std::int32_t dx = fleet.alienDx;
    // The step may be only 1, 2 or 4 in either direction, the values the CountAlive tests show.
    if (broken.str().empty() && dx != 1 && dx != -1 && dx != 2 && dx != -2 && dx != 4 && dx != -4)
        broken << "step " << dx;
    // Only the two thresholds that Reset and CountAlive are shown to set are accepted.
    if (broken.str().empty() && fleet.alienFireThreshold != 498 && fleet.alienFireThreshold != 495)
        broken << "fire threshold " << fleet.alienFireThreshold;
    // Every alien shot slot must be flying or free.
    for (int slot = 0; slot < kShotSlots && broken.str().empty(); ++slot) {
        const std::int32_t state = fleet.alienShots[slot].state;
        if (state != kFlying && state != kFree) broken << "alien shot slot " << slot << " has state " << state;
    }
    return broken.str();
}

// A picture that no object shows at that height: aliens stand at y 56 or lower, so an alien's
// picture off by a frame would show as one of these.
bool IsStrayPicture(int image, int y)
{
    // Indices outside the image range, and 4, 5 and 13, count as stray at any height.
    if (image < 0 || image >= kImageCount || image == 4 || image == 5 || image == 13) return true;
    // Cannon pictures may appear only on the cannon's row.
    if (image == kImageCannon || image == kImagePoweredCannon) return y != kCannonY;
    // Pictures from kImageSaucer through kImageRedSaucer + 1 may appear only at the saucer's
    // height.
    if (image >= kImageSaucer && image <= kImageRedSaucer + 1) return y != kSaucerY;
    return false;
}

// Steers the cannon to meet the last live alien with a shot, so that random play clears stages too.
int HeadingToALiveAlien(const CGame& game)
{
    // Scanning from the highest index down makes the target the live alien with the highest index.
    for (int i = kAlienCount - 1; i >= 0; --i) {
        const Actor& alien = game.fleet.aliens[i];
        if (alien.state != kAlive) continue;
        // The height gap divided by 4 is taken as the frames the player's shot needs to rise to
        // the alien.
        const std::int32_t shotFrames = (game.player.y - alien.y) / 4;
        // The alien's x after that many steps: a gap of 200 gives 50 frames, so an alien at 300
        // stepping -1 aims at 250.
        const std::int32_t aim = alien.x + game.fleet.alienDx * shotFrames;
        // Within 8 of the aim the cannon holds still. With the aim at 250 and the cannon at 270,
        // 258 < 270 steers left.
        if (aim + 8 < game.player.x) return kPadLeft;
        if (aim - 8 > game.player.x) return kPadRight;
        return 0;
    }
    // With no live alien there is no heading.
    return 0;
}

TEST_F(FormationTest, LongRandomGameShowsOnlyAlienAndExplosionPictures)
{
    // Both fixed seeds make every run play the same game, and std::mt19937 gives the same sequence
    // for a seed on every platform.
    std::mt19937 random(20240611u);
    kit.SeedRandom(10);
    game->ChangeState(kStatePlay);
    int heading = 0;
    int explodingFrames = 0;
    int playFrames = 0;
    for (int frame = 0; frame < 30000; ++frame) {
        // About one frame in 24 picks a heading at random.
        if (random() % 24 == 0) heading = std::array<int, 3>{0, kPadLeft, kPadRight}[random() % 3];
        // Three frames in four replace it with the aim at a live alien.
        if (random() % 4 != 0) heading = HeadingToALiveAlien(*game);
        // Fire is held on about half the frames and start on about one in 60.
        kit.pad = heading | (random() % 2 == 0 ? kPadFire : 0) | (random() % 60 == 0 ? kPadStart : 0);
        // Counted before the frame, so this counts frames that begin in play.
        if (game->state == kStatePlay) ++playFrames;

        Frame();

        // Stops at the first frame that breaks a rule and names that frame.
        ASSERT_EQ(BrokenFormationRule(game->fleet), "") << "frame " << frame;
        for (const Draw& draw : kit.draws)
            ASSERT_FALSE(IsStrayPicture(draw.image - kImageBase, draw.y))
                << "frame " << frame << " drew image " << draw.image - kImageBase << " at (" << draw.x << ", "
                << draw.y << ")";
        // A frame counts once, however many aliens are exploding.
        for (const Actor& alien : game->fleet.aliens)
            if (alien.state == kExploding) {
                ++explodingFrames;
                break;
            }
    }
    // These floors show the run played long enough and shot aliens, so the checks above saw real
    // play.
    EXPECT_GT(playFrames, 5000);
    EXPECT_GT(explodingFrames, 100) << "the game should have shot plenty of aliens";
}

}  // namespace
