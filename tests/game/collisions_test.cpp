// The hit tests of a play frame and the way points reach the score record.
#include "game_fixture.h"

#include <array>
#include <vector>

namespace {

using Sound = HeadlessKit::SoundEvent;
using HeadlessKit::SoundCall::Start;

using Fields = std::array<std::int32_t, 5>;
// Packs an actor's five fields into one array, so a single EXPECT_EQ checks them all and prints
// every field when they differ.
Fields FieldsOf(const Actor& a) { return {a.state, a.x, a.y, a.image, a.frame}; }
// The cannon gets the same five-field view, so its record compares against the same expected
// arrays as an alien's.
Fields FieldsOf(const CPlayer& p) { return {p.state, p.x, p.y, p.image, p.frame}; }
using ShotFields = std::array<std::int32_t, 3>;
// Shots carry only state and position, so their view has three fields.
ShotFields FieldsOf(const Shot& s) { return {s.state, s.x, s.y}; }

// The record a hit is expected to leave: exploding, still where it was struck, on the first
// explosion picture.
Fields ExplodingAt(std::int32_t x, std::int32_t y) { return {kExploding, x, y, kImageExplosion, 0}; }

// An empty field: no alien, no shot of either side, the cannon alive at its start.
class CollisionTest : public GameTest {
protected:
    // Table-driven tests call this again at the top of each case. The framework runs it only once
    // per test, and each case must start from the same empty field.
    void SetUp() override
    {
        // The base fixture runs first, and the clearing below overwrites what it set up.
        GameTest::SetUp();
        for (Actor& alien : game->fleet.aliens) alien = {kGone, 0, 0, kImageAlien, 0};
        for (Shot& shot : game->fleet.alienShots) shot = {kFree, 0, 0};
        // This runs last, so the sounds a test inspects hold only what the code under test
        // recorded and nothing the setup caused.
        kit.ClearRecord();
    }

    // Returns a reference into the fleet's own array, so a test can read back the state the game
    // wrote into that alien.
    Actor& PlaceAlien(int index, std::int32_t x, std::int32_t y)
    {
        // Frame 1 shows that an explosion starts from its first picture.
        return game->fleet.aliens[index] = {kAlive, x, y, kImageAlien, 1};
    }
    // Player shots are written straight into the cannon's slots, already in flight; the ordering
    // tests vary the slot number.
    Shot& PlaceShot(int slot, std::int32_t x, std::int32_t y) { return game->player.shots[slot] = {kFlying, x, y}; }
    Shot& PlaceAlienShot(int slot, std::int32_t x, std::int32_t y)
    {
        return game->fleet.alienShots[slot] = {kFlying, x, y};
    }

    // The one sound record every hit in this file is expected to leave: a single start of the hit
    // sound.
    const std::vector<Sound> hitSound = {{Start, SoundOf(kSoundHit), kPlayOnce, 1}};
    // Read from the start constants. This holds because the base setup leaves the cannon at its
    // start position.
    const std::int32_t cannonX = kCannonStartX;
    const std::int32_t cannonY = kCannonY;
};

// x and y offsets from the target's corner, and whether they touch.
struct Offset {
    // Added to the target's x and y to place the shot or alien; hit says whether that offset
    // should count as a touch.
    std::int32_t dx, dy;
    bool hit;
};

// For an alien at (200, 150), shots from x 199 to 245 and y 141 to 171 hit, and one pixel further
// on any side misses. The cannon's box below also takes those outer pixels.
TEST_F(CollisionTest, ShotHitsAnAlienOnlyStrictlyInsideItsBox)
{
    const Offset cases[] = {{-1, 0, true},   {45, 0, true},   {0, -9, true},  {0, 21, true},
                            {-1, -9, true},  {45, 21, true},  {-2, 0, false}, {46, 0, false},
                            {0, -10, false}, {0, 22, false}, {46, 22, false}};
    for (const Offset& c : cases) {
        // Names the offset in any failure, since all cases share one test body.
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        SetUp();
        // The SetUp call above resets the field for each case, so the alien and shot start fresh
        // every time.
        Actor& alien = PlaceAlien(12, 200, 150);
        Shot& shot = PlaceShot(0, 200 + c.dx, 150 + c.dy);
        game->HitAliens();
        if (c.hit) {
            // A hit explodes the alien where it stands. It frees the shot but leaves the shot's
            // position, adds 10 points and plays one hit sound.
            EXPECT_EQ(FieldsOf(alien), ExplodingAt(200, 150));
            EXPECT_EQ(FieldsOf(shot), (ShotFields{kFree, 200 + c.dx, 150 + c.dy}));
            EXPECT_EQ(game->score.score, 10);
            EXPECT_EQ(kit.sounds, hitSound);
        } else {
            // A miss changes nothing: the alien still shows frame 1, and no score or sound
            // appears.
            EXPECT_EQ(FieldsOf(alien), (Fields{kAlive, 200, 150, kImageAlien, 1}));
            EXPECT_EQ(shot.state, kFlying);
            EXPECT_EQ(game->score.score, 0);
            EXPECT_TRUE(kit.sounds.empty());
        }
    }
}

// Offsets within 2 across and 10 along meet, for example (2, 10) and (-2, -10). One pixel more, 3
// across or 11 along, passes by.
TEST_F(CollisionTest, ShotsMeetWithinTwoAcrossAndTenAlong)
{
    const Offset cases[] = {{2, 10, true},  {-2, -10, true}, {0, 0, true},   {3, 0, false},
                            {-3, 0, false}, {0, 11, false},  {0, -11, false}};
    for (const Offset& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        SetUp();
        Shot& shot = PlaceShot(0, 300, 200);
        Shot& alienShot = PlaceAlienShot(4, 300 + c.dx, 200 + c.dy);
        game->HitAlienShots();
        if (c.hit) {
            // The player's shot is freed where it was, but the alien shot is cleared to (0, 0), so
            // the two kinds of slot are released differently.
            EXPECT_EQ(FieldsOf(shot), (ShotFields{kFree, 300, 200}));
            EXPECT_EQ(FieldsOf(alienShot), (ShotFields{kFree, 0, 0}));
        } else {
            EXPECT_EQ(FieldsOf(shot), (ShotFields{kFlying, 300, 200}));
            EXPECT_EQ(FieldsOf(alienShot), (ShotFields{kFlying, 300 + c.dx, 200 + c.dy}));
        }
        // Shots that meet score nothing, cost no life and make no sound.
        EXPECT_TRUE(kit.sounds.empty());
        EXPECT_EQ(game->score.score, 0);
        EXPECT_EQ(game->score.lives, 3);
    }
}

// The cannon's box runs from -2 to 46 across and -10 to 22 down. That is one pixel wider on each
// side than the box a player shot needs against an alien.
TEST_F(CollisionTest, AlienShotHitsTheCannonOnTheEdgeOfItsBox)
{
    const Offset cases[] = {{-2, 0, true},   {46, 0, true},   {0, -10, true}, {0, 22, true},
                            {46, 22, true},  {-3, 0, false},  {47, 0, false}, {0, -11, false},
                            {0, 23, false}, {-3, -11, false}};
    for (const Offset& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        SetUp();
        Shot& alienShot = PlaceAlienShot(3, cannonX + c.dx, cannonY + c.dy);
        // IsPlayerShot both reports the hit and applies it, so its result and the changed records
        // are checked together.
        EXPECT_EQ(game->IsPlayerShot(), c.hit);
        if (c.hit) {
            EXPECT_EQ(FieldsOf(game->player), ExplodingAt(cannonX, cannonY));
            // The alien shot that struck the cannon is cleared to (0, 0), as when it meets a
            // player shot.
            EXPECT_EQ(FieldsOf(alienShot), (ShotFields{kFree, 0, 0}));
            EXPECT_EQ(kit.sounds, hitSound);
        } else {
            EXPECT_EQ(FieldsOf(game->player), (Fields{kAlive, cannonX, cannonY, kImageCannon, 0}));
            EXPECT_EQ(FieldsOf(alienShot), (ShotFields{kFlying, cannonX + c.dx, cannonY + c.dy}));
            EXPECT_TRUE(kit.sounds.empty());
        }
        EXPECT_EQ(game->score.score, 0);
        EXPECT_EQ(game->score.lives, 3) << "the play frame takes the life, not the test";
    }
}

// The alien rams when its corner is within 24 across and 16 down of the cannon's, and both limits
// count.
TEST_F(CollisionTest, AlienRamsTheCannonWithin24AcrossAnd16Down)
{
    const Offset cases[] = {{24, 0, true},   {-24, 0, true},  {0, 16, true},   {0, -16, true},
                            {24, -16, true}, {25, 0, false},  {-25, 0, false}, {0, 17, false},
                            {0, -17, false}, {25, 17, false}};
    for (const Offset& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        SetUp();
        Actor& alien = PlaceAlien(37, cannonX + c.dx, cannonY + c.dy);
        EXPECT_EQ(game->IsPlayerRammed(), c.hit);
        if (c.hit) {
            EXPECT_EQ(FieldsOf(game->player), ExplodingAt(cannonX, cannonY));
            // Both explode, each at its own position, so the alien's explosion shows where it
            // rammed.
            EXPECT_EQ(FieldsOf(alien), ExplodingAt(cannonX + c.dx, cannonY + c.dy));
            EXPECT_EQ(kit.sounds, hitSound);
        } else {
            EXPECT_EQ(game->player.state, kAlive);
            EXPECT_EQ(alien.state, kAlive);
            EXPECT_TRUE(kit.sounds.empty());
        }
        EXPECT_EQ(game->score.score, 0) << "a rammed alien is worth nothing";
        EXPECT_EQ(game->score.lives, 3);
    }
}

TEST_F(CollisionTest, LowerShotSlotWinsAndTheOtherWaitsForTheNextFrame)
{
    // Slot 1's alien has the higher index: the shot slot decides, not the alien.
    Actor& highAlien = PlaceAlien(30, 100, 200);
    Actor& lowAlien = PlaceAlien(2, 400, 100);
    // Both shots lie at (10, 5) from their aliens' corners, so both would hit. The first call
    // settles only slot 1, and the second call settles slot 3, bringing the score to 20.
    Shot& lowSlot = PlaceShot(1, 110, 205);
    Shot& highSlot = PlaceShot(3, 410, 105);

    game->HitAliens();
    EXPECT_EQ(highAlien.state, kExploding);
    EXPECT_EQ(lowSlot.state, kFree);
    EXPECT_EQ(lowAlien.state, kAlive);
    EXPECT_EQ(highSlot.state, kFlying);
    EXPECT_EQ(game->score.score, 10);
    EXPECT_EQ(kit.sounds, hitSound);

    game->HitAliens();
    EXPECT_EQ(lowAlien.state, kExploding);
    EXPECT_EQ(highSlot.state, kFree);
    EXPECT_EQ(game->score.score, 20);
}

TEST_F(CollisionTest, ShotOverTwoAliensDownsTheLowerIndexOnly)
{
    Actor& later = PlaceAlien(9, 204, 150);
    Actor& earlier = PlaceAlien(4, 196, 150);
    // The shot at x 220 is 24 right of alien 4 and 16 right of alien 9, inside both boxes. Only
    // alien 4 explodes, and only 10 points are added.
    PlaceShot(0, 220, 150);
    game->HitAliens();
    EXPECT_EQ(earlier.state, kExploding);
    EXPECT_EQ(later.state, kAlive);
    EXPECT_EQ(game->score.score, 10);
}

// Player slot 0 and alien slot 2 are 5 apart along, as are player slot 1 and alien slot 7. One
// call frees only the pair holding player slot 0 and leaves the other pair flying.
TEST_F(CollisionTest, OnePairOfShotsMeetsACall)
{
    Shot& first = PlaceShot(0, 100, 200);
    Shot& second = PlaceShot(1, 300, 200);
    Shot& alienFirst = PlaceAlienShot(7, 300, 205);
    Shot& alienSecond = PlaceAlienShot(2, 100, 195);
    game->HitAlienShots();
    EXPECT_EQ(first.state, kFree);
    EXPECT_EQ(alienSecond.state, kFree);
    EXPECT_EQ(second.state, kFlying);
    EXPECT_EQ(alienFirst.state, kFlying);
}

TEST_F(CollisionTest, LowestAlienShotAndAlienTakeTheCannon)
{
    // Alien shots in slots 6 and 2 both sit in the cannon's box. Only slot 2 is spent, and slot 6
    // stays flying.
    Shot& later = PlaceAlienShot(6, cannonX + 10, cannonY);
    Shot& earlier = PlaceAlienShot(2, cannonX + 30, cannonY);
    EXPECT_TRUE(game->IsPlayerShot());
    EXPECT_EQ(earlier.state, kFree);
    EXPECT_EQ(later.state, kFlying);

    // Reset must bring the cannon back to a state the ram test accepts, or the expectations below
    // could not hold.
    game->player.Reset();
    // Aliens 7 and 3 stand 10 pixels either side of the cannon, both within ramming range, and the
    // lower index, 3, explodes.
    Actor& laterAlien = PlaceAlien(7, cannonX - 10, cannonY);
    Actor& earlierAlien = PlaceAlien(3, cannonX + 10, cannonY);
    EXPECT_TRUE(game->IsPlayerRammed());
    EXPECT_EQ(earlierAlien.state, kExploding);
    EXPECT_EQ(laterAlien.state, kAlive);
}

// The shot sits at (20, 5) from the alien's corner, inside its box, so only the states keep these
// cases from hitting.
TEST_F(CollisionTest, OnlyFlyingShotsAndLiveAliensTakePart)
{
    struct Case {
        const char* what;
        std::int32_t shotState, alienState;
    };
    const Case cases[] = {{"exploding alien", kFlying, kExploding},
                          {"gone alien", kFlying, kGone},
                          {"free shot", kFree, kAlive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Actor& alien = PlaceAlien(0, 200, 150);
        alien.state = c.alienState;
        Shot& shot = PlaceShot(0, 220, 155);
        shot.state = c.shotState;
        game->HitAliens();
        EXPECT_EQ(alien.state, c.alienState);
        EXPECT_EQ(shot.state, c.shotState);
        EXPECT_EQ(game->score.score, 0);
        EXPECT_TRUE(kit.sounds.empty());
    }
}

// The alien stands on the cannon and the alien shot is at (22, 6), inside both ranges. Each case
// takes one side out of play, and both tests must then return false and change nothing.
TEST_F(CollisionTest, NeitherCannonTestTouchesAnythingUnlessAllTakingPartAreAlive)
{
    struct Case {
        const char* what;
        std::int32_t cannonState, alienState, alienShotState;
    };
    const Case cases[] = {{"exploding cannon", kExploding, kAlive, kFlying},
                          {"gone cannon", kGone, kAlive, kFlying},
                          {"exploding alien and free alien shot", kAlive, kExploding, kFree},
                          {"gone alien and free alien shot", kAlive, kGone, kFree}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        game->player.state = c.cannonState;
        Actor& alien = PlaceAlien(5, cannonX, cannonY);
        alien.state = c.alienState;
        Shot& alienShot = PlaceAlienShot(0, cannonX + 22, cannonY + 6);
        alienShot.state = c.alienShotState;
        EXPECT_FALSE(game->IsPlayerShot());
        EXPECT_FALSE(game->IsPlayerRammed());
        EXPECT_EQ(game->player.state, c.cannonState);
        EXPECT_EQ(alien.state, c.alienState);
        // The alien shot keeps its position too, unlike a shot spent on the cannon.
        EXPECT_EQ(FieldsOf(alienShot), (ShotFields{c.alienShotState, cannonX + 22, cannonY + 6}));
        EXPECT_TRUE(kit.sounds.empty());
    }
}

// The alien at (4, -8) could ram and the shot at (20, 0) hits. IsPlayerShot runs first and
// explodes the cannon, then IsPlayerRammed finds it not alive. The alien survives and only one hit
// sound plays.
TEST_F(CollisionTest, ShotCannonCannotAlsoBeRammedInTheSameFrame)
{
    Actor& alien = PlaceAlien(20, cannonX + 4, cannonY - 8);
    PlaceAlienShot(0, cannonX + 20, cannonY);
    EXPECT_TRUE(game->IsPlayerShot());
    EXPECT_FALSE(game->IsPlayerRammed());
    EXPECT_EQ(alien.state, kAlive);
    EXPECT_EQ(kit.sounds, hitSound);
}

TEST_F(CollisionTest, ShotThatHitsAnAlienIsSpentForTheRestOfTheFrame)
{
    // After this frame's moves the one shot lies over an alien, an alien shot and the saucer.
    game->state = kStatePlay;
    // A whole play frame runs below, so moves, hit tests and drawing all happen in the frame's own
    // order.
    PlaceAlien(0, 200, 40);
    PlaceAlien(39, 500, 150);  // out of firing range, so the stage goes on
    // An alien shot falls 2 a frame, so it ends this frame at (222, 40) and is expected to still
    // be flying there.
    Shot& alienShot = PlaceAlienShot(0, 222, 38);
    game->saucer = {kAlive, 201, kSaucerY, kImageSaucer, 0};
    PlaceShot(0, 222, 44);
    Frame();
    EXPECT_EQ(game->fleet.aliens[0].state, kExploding);
    EXPECT_EQ(FieldsOf(alienShot), (ShotFields{kFlying, 222, 40}));
    EXPECT_EQ(game->saucer.state, kAlive);
    // Only the alien's 10 points are added: the spent shot neither met the alien shot nor hit the
    // saucer.
    EXPECT_EQ(game->score.score, 10);
}

// Whether shot or rammed, the cannon's image becomes the explosion picture, and IsPoweredUp then
// returns false.
TEST_F(CollisionTest, LostCannonLosesThePowerUp)
{
    struct Case {
        const char* how;
        bool rammed;
    };
    for (const Case& c : {Case{"shot", false}, Case{"rammed", true}}) {
        SCOPED_TRACE(c.how);
        SetUp();
        game->player.image = kImagePoweredCannon;
        if (c.rammed) {
            PlaceAlien(0, cannonX, cannonY);
            EXPECT_TRUE(game->IsPlayerRammed());
        } else {
            // An offset of 22 across lies inside the cannon's box from the shot test above.
            PlaceAlienShot(0, cannonX + 22, cannonY);
            EXPECT_TRUE(game->IsPlayerShot());
        }
        EXPECT_EQ(game->player.image, kImageExplosion);
        EXPECT_FALSE(game->player.IsPoweredUp());
    }
}

// The score record alone.
class PointsTest : public GameTest {};

// The high score moves only when the new score passes it: 490 + 10 leaves 500, while 500 + 10
// makes 510. A life comes on reaching 1000 or 3000 while that flag is unset, and one call passing
// both, like 900 + 2500, gives two.
TEST_F(PointsTest, HighScoreFollowsOnlyOncePassedAndEachThresholdGivesOneLife)
{
    struct Case {
        const char* what;
        std::int32_t hiScore, score, points;
        std::uint8_t given1000, given3000;
        std::int32_t wantHiScore, wantLives;
        std::uint8_t want1000, want3000;
    };
    const Case cases[] = {
        {"below the high score", 500, 480, 10, 0, 0, 500, 3, 0, 0},
        {"level with the high score", 500, 490, 10, 0, 0, 500, 3, 0, 0},
        {"past the high score", 500, 500, 10, 0, 0, 510, 3, 0, 0},
        {"high score of a new file", 0, 0, 10, 0, 0, 10, 3, 0, 0},
        {"just short of 1000", 5000, 980, 10, 0, 0, 5000, 3, 0, 0},
        {"990 plus 10", 5000, 990, 10, 0, 0, 5000, 4, 1, 0},
        {"1000 life already given", 5000, 1000, 10, 1, 0, 5000, 3, 1, 0},
        {"2990 plus 10", 5000, 2990, 10, 1, 0, 5000, 4, 1, 1},
        {"past both in one call", 5000, 900, 2500, 0, 0, 5000, 5, 1, 1},
        {"3000 reached with the 1000 life still owed", 5000, 2950, 100, 0, 0, 5000, 5, 1, 1},
        {"both given", 9000, 5000, 100, 1, 1, 9000, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields go in the order high score, score, stage, lives, then the two flags, as the
        // checks show: every case starts at stage 4 with 3 lives.
        game->score = {c.hiScore, c.score, 4, 3, c.given1000, c.given3000};
        game->score.AddPoints(c.points);
        EXPECT_EQ(game->score.score, c.score + c.points);
        EXPECT_EQ(game->score.hiScore, c.wantHiScore);
        EXPECT_EQ(game->score.lives, c.wantLives);
        EXPECT_EQ(game->score.extraLife1000Given, c.want1000);
        EXPECT_EQ(game->score.extraLife3000Given, c.want3000);
        EXPECT_EQ(game->score.stage, 4);
    }
}

TEST_F(PointsTest, ExtraLivesComeOnceAGameAcrossContinuesAndStagesAndAgainAfterGameOver)
{
    // Reaching 1000 and then 3000 from three lives leaves five.
    game->score.score = 990;
    game->score.AddPoints(10);
    game->score.score = 2990;
    game->score.AddPoints(10);
    ASSERT_EQ(game->score.lives, 5);

    // Neither a continue after a miss nor a stage clear owes them again.
    struct Step {
        const char* what;
        std::int32_t state;
    };
    // Each step sets two lives, enters the state and holds start for one frame.
    for (const Step& step : {Step{"continue", kStateMiss}, Step{"stage clear", kStateStageClear}}) {
        SCOPED_TRACE(step.what);
        game->score.lives = 2;
        game->state = step.state;
        kit.pad = kPadStart;
        Frame();
        // If the frame had not left the state, the rest of the step would prove nothing about what
        // the change kept.
        ASSERT_NE(game->state, step.state);
        // Both crossings are replayed, and since both flags stay set, lives remain at 2.
        for (std::int32_t before : {990, 2990}) {
            game->score.score = before;
            game->score.AddPoints(10);
        }
        EXPECT_EQ(game->score.lives, 2);
    }

    // Game over keeps the high score and owes both lives again.
    game->score.lives = 0;
    game->state = kStateMiss;
    Frame();
    ASSERT_EQ(game->state, kStateTitle);
    EXPECT_EQ(game->score.score, 0);
    // The high score followed the score to 3000 earlier and survives the score's return to 0.
    EXPECT_EQ(game->score.hiScore, 3000);
    // From 0 this call reaches both 1000 and 3000, so both flags were cleared. The expected 5 is
    // two more than 3, so game over also restored three lives. The high score stays 3000 because
    // 3000 only equals it.
    game->score.AddPoints(3000);
    EXPECT_EQ(game->score.lives, 5);
    EXPECT_EQ(game->score.hiScore, 3000);
}

}  // namespace
