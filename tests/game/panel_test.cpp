// The scrolling star field and the panel along the top edge.
#include "game_fixture.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using Draw = HeadlessKit::Draw;

// Checks the star-field background and the score panel. DrawStarField draws the field twice, one
// screen height apart, and moves scrollOffset on by one each call, wrapping after 447.
// CScore::Draw shows stage, high score, score and lives as fixed-width rows of digit images, and
// DrawNumber shows a value's lowest digits. PanelDraws and StarFieldDraws build the draws a test
// expects, in the order the game must make them. The frame tests check that each state tried draws
// the field and then the panel before anything else, and scrolls once per frame.
constexpr int kRow = 4;
// 21 is the width of a digit cell cut from the sheet, so the digits sit edge to edge.
constexpr int kPitch = 21;

// The draws of a number shown as `digits` (e.g. "00500") from x on the panel's row.
void AppendDigits(std::vector<Draw>& draws, const std::string& digits, int x)
{
    for (char digit : digits) {
        // digit - '0' picks the matching cell after kImageDigit0; an empty string appends nothing,
        // which the DrawNumber cases use for nothing drawn.
        draws.push_back({ImageHandle(kImageDigit0 + (digit - '0')), x, kRow});
        x += kPitch;
    }
}

std::vector<Draw> PanelDraws(const std::string& stage, const std::string& hiScore, const std::string& score,
                             const std::string& lives)
{
    std::vector<Draw> draws;
    // The labels sit at x 32, 157, 333 and 521, and each is followed by its digits at 83, 196, 384
    // and 565.
    draws.push_back({ImageHandle(kImageStageLabel), 32, kRow});
    AppendDigits(draws, stage, 83);
    draws.push_back({ImageHandle(kImageHighScoreLabel), 157, kRow});
    AppendDigits(draws, hiScore, 196);
    draws.push_back({ImageHandle(kImageScoreLabel), 333, kRow});
    AppendDigits(draws, score, 384);
    draws.push_back({ImageHandle(kImageLivesLabel), 521, kRow});
    AppendDigits(draws, lives, 565);
    return draws;
}

std::vector<Draw> StarFieldDraws(int offset)
{
    // The copy one screen height above fills the gap the scroll opens: offset 0 gives y -448 and
    // 0.
    return {{ImageHandle(kImageStarField), 0, offset - kScreenHeight}, {ImageHandle(kImageStarField), 0, offset}};
}

using PanelTest = GameTest;

TEST_F(PanelTest, ShowsEachValueWithLeadingZerosAtItsPlaceInOrder)
{
    struct Case {
        CScore record;
        const char *stage, *hiScore, *score, *lives;
    };
    // The stage shows as the stored value plus one (0 as "01", 98 as "99", 41 as "42"), and each
    // number keeps only its lowest digits: 2147483647 shows "83647" in five places, and 123 lives
    // show "23" in two.
    const Case cases[] = {
        {{500, 0, 0, 3, 0, 0}, "01", "00500", "00000", "03"},
        {{99999, 99999, 98, 5, 0, 0}, "99", "99999", "99999", "05"},
        {{100000, 100000, 9, 0, 1, 1}, "10", "00000", "00000", "00"},
        {{100010, 100010, 10, 12, 1, 1}, "11", "00010", "00010", "12"},
        {{2147483647, 12345, 41, 123, 0, 0}, "42", "83647", "12345", "23"},
        // A high score read from a damaged file can be negative: zeros, never a digit the sheet lacks.
        {{-1, 10, 0, 1, 0, 0}, "01", "00000", "00010", "01"},
        {{-123456, 7, 0, 1, 0, 0}, "01", "00000", "00007", "01"},
        {{INT_MIN, 0, 0, 3, 0, 0}, "01", "00000", "00000", "03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.record.hiScore) + " " + std::to_string(c.record.score));
        kit.draws.clear();
        game->score = c.record;
        game->score.Draw();
        EXPECT_EQ(kit.draws, PanelDraws(c.stage, c.hiScore, c.score, c.lives));
        EXPECT_EQ(game->score.hiScore, c.record.hiScore) << "drawing changes nothing";
        EXPECT_EQ(game->score.lives, c.record.lives);
    }
}

TEST_F(PanelTest, NumberDrawsItsLowestDigitsFromTheLeftEdge)
{
    struct Case {
        std::int32_t digits, value, x;
        const char* shown;  // empty: nothing drawn
    };
    // One place or fewer draws nothing, and more than five places are held to five. The value
    // shows in the remaining places, so 4567 in three places is "567", and a negative value shows
    // as zeros.
    const Case cases[] = {
        {1, 7, 50, ""},
        {0, 7, 50, ""},
        {-1, 7, 50, ""},
        {INT_MIN, 7, 50, ""},
        {2, 123, 10, "23"},
        {2, 5, 0, "05"},
        {3, 123, 10, "123"},
        {3, 4567, 10, "567"},
        {4, 98765, 300, "8765"},
        {5, 1234567, 384, "34567"},
        {6, 1234567, 384, "34567"},
        {100, 42, 196, "00042"},
        {INT_MAX, 100010, 196, "00010"},
        {5, -5, 196, "00000"},
        {2, -99, 565, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.digits) + " digits of " + std::to_string(c.value));
        kit.draws.clear();
        DrawNumber(c.digits, c.value, c.x);
        std::vector<Draw> expected;
        AppendDigits(expected, c.shown, c.x);
        EXPECT_EQ(kit.draws, expected);
    }
}

TEST_F(PanelTest, StarFieldScrollsOnePixelACallAndWrapsAfter447)
{
    // Two full turns, so the wrap is crossed twice and the copies always meet.
    for (int call = 0; call < 2 * kScreenHeight + 2; ++call) {
        // After 2 * 448 + 2 = 898 calls, the offset is 898 mod 448 = 2.
        const int offset = call % kScreenHeight;
        SCOPED_TRACE(call);
        ASSERT_EQ(scrollOffset, offset);
        kit.draws.clear();
        DrawStarField();
        ASSERT_EQ(kit.draws, StarFieldDraws(offset));
    }
    EXPECT_EQ(scrollOffset, 2);
}

TEST_F(PanelTest, WrapTakesTheCopiesFromMinusOneAnd447ToMinus448AndZero)
{
    // At 447 the copies sit at -1 and 447; the offset then wraps to 0, which gives -448 and 0 on
    // the next call.
    scrollOffset = 447;
    DrawStarField();
    EXPECT_EQ(kit.draws, StarFieldDraws(447));
    EXPECT_EQ(scrollOffset, 0);
    kit.draws.clear();
    DrawStarField();
    EXPECT_EQ(kit.draws, StarFieldDraws(0));
    EXPECT_EQ(scrollOffset, 1);
}

TEST_F(PanelTest, EveryStateDrawsTheFieldThenThePanelFirstAndScrollsOnce)
{
    struct Case {
        const char* name;
        std::int32_t state;
        int pad;
        std::int32_t lives;
        const char* livesShown;
    };
    // S on stage clear and on game over leaves the state: the offset still carries on.
    const Case cases[] = {
        {"title", kStateTitle, 0, 2, "02"},
        {"play", kStatePlay, 0, 2, "02"},
        {"stage clear", kStateStageClear, 0, 2, "02"},
        {"miss", kStateMiss, 0, 2, "02"},
        {"stage clear, S", kStateStageClear, kPadStart, 2, "02"},
        {"game over, S", kStateMiss, kPadStart, 0, "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->state = c.state;
        // Stage 2 shows as "03"; lives vary so that game over, with 0 lives, can be tried with S.
        game->score = {1234, 120, 2, c.lives, 0, 0};
        kit.pad = c.pad;
        // 446 becomes 447 on this frame and 0 on the next: one scroll per frame, across the wrap,
        // even when S has just left the state.
        scrollOffset = 446;
        Frame();
        std::vector<Draw> expected = StarFieldDraws(446);
        const std::vector<Draw> panel = PanelDraws("03", "01234", "00120", c.livesShown);
        expected.insert(expected.end(), panel.begin(), panel.end());
        // The state's own drawing must follow the field and the panel, so there must be more draws
        // than this prefix.
        ASSERT_GT(kit.draws.size(), expected.size());
        EXPECT_EQ(std::vector<Draw>(kit.draws.begin(), kit.draws.begin() + static_cast<long>(expected.size())),
                  expected);
        EXPECT_EQ(scrollOffset, 447);
        kit.pad = 0;
        Frame();
        EXPECT_EQ(scrollOffset, 0);
    }
}

TEST_F(PanelTest, FrameThatEndsTheIntroDrawsNeitherLayerNorScrolls)
{
    introStarted = true;
    game->stateTime = 1000;
    // One ms past the end of the intro, so this frame only switches to play.
    kit.clock = 1000 + kIntroMs + 1;
    scrollOffset = 200;
    Frame();
    EXPECT_TRUE(DrawsOf(kImageStarField).empty());
    EXPECT_TRUE(DrawsOf(kImageStageLabel).empty());
    EXPECT_EQ(scrollOffset, 200);
    ASSERT_EQ(game->state, kStatePlay);
    // From the next frame on, play draws the field at the offset left unchanged and scrolls.
    Frame();
    EXPECT_EQ(DrawsOf(kImageStarField), StarFieldDraws(200));
    EXPECT_EQ(scrollOffset, 201);
}

}  // namespace
