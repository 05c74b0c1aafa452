// A whole game through Run on the double: a simple player clears the first
// stage, then stops firing and lets the aliens win; once on the keyboard,
// once on the joypad.
#include "game_fixture.h"
#include "game/clock.h"
#include "temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

using Sound = HeadlessKit::SoundEvent;
using HeadlessKit::SoundCall::Start;
using HeadlessKit::SoundCall::Stop;

// Frames to wait in a state before pressing S, or before quitting after the game over.
constexpr int kFramesBeforeS = 10;
// A limit on pumps that stops the run if the game never reaches its end.
constexpr int kMostPumps = 60000;

enum class Controller { Keyboard, Joypad };

const char* NameOf(Controller controller) { return controller == Controller::Joypad ? "Joypad" : "Keyboard"; }
// Lets gtest print the parameter by its name in failure messages.
void PrintTo(Controller controller, std::ostream* out) { *out << NameOf(controller); }

class WholeGameTest : public ::testing::TestWithParam<Controller> {
protected:
    void SetUp() override
    {
        // Resets the program's shared state, sends the game's kit calls to this double, and makes
        // each present advance the clock by 16 ms. Play then runs before every frame.
        RestartProgramState();
        UseKit(&kit);
        kit.msPerPresent = 16;
        kit.onPump = [this](HeadlessKit&) { Play(); };
    }
    void TearDown() override { UseKit(nullptr); }

    // Runs before each frame, seeing what the last frame left.
    void Play()
    {
        Watch();
        // Cleared each frame, so any press lasts one frame unless it is set again.
        Held() = 0;
        switch (game.state) {
        case kStateTitle:
            // On the title after the game over, the player quits instead of starting another game.
            if (gameOver && framesInState == kFramesBeforeS) Quit();
            else if (framesInState == kFramesBeforeS) Held() = kPadStart;
            break;
        case kStatePlay:
            if (clearing) Aim();
            break;
        default:
            if (framesInState == kFramesBeforeS) Held() = kPadStart;
            break;
        }
        // The aliens hold fire through the first stage.
        if (clearing && kit.randomScript.size() < 100) kit.randomScript.assign(1000, 0);
        if (kit.pumps > kMostPumps) Quit();
    }

    void Quit() { kit.quitAtPump = kit.pumps - 1; }

    // What the player holds, on the controller of this run.
    int& Held() { return GetParam() == Controller::Joypad ? kit.joypad : kit.pad; }

    void Watch()
    {
        const std::int32_t state = game.state;
        // A state is recorded only when it differs from the last one, so visited lists the
        // sequence of changes, and framesInState counts frames since the latest change.
        if (visited.empty() || visited.back() != state) {
            visited.push_back(state);
            framesInState = 0;
            OnEnter(state);
        } else {
            ++framesInState;
        }
        // One stamp per title visit, since introStamps can never outgrow introStarts. It is taken
        // on the first frame the intro is running, which is when stateTime holds the S frame's
        // reading.
        if (game.state == kStateTitle && introStarted && introStamps.size() < introStarts) {
            introStamps.push_back(game.stateTime);
        }
        // A saucer hit is counted on the frame its state turns from alive to exploding.
        if (saucerWas == kAlive && game.saucer.state == kExploding) ++saucersHit;
        saucerWas = game.saucer.state;
    }

    void OnEnter(std::int32_t state)
    {
        if (state == kStateTitle) ++introStarts;
        // Play is entered after an intro and again after each miss. Keeping playStamps no longer
        // than introStamps records only the entries that follow an intro.
        if (state == kStatePlay && playStamps.size() < introStamps.size()) playStamps.push_back(game.stateTime);
        // The first stage clear ends the aiming and empties the script, then snapshots the
        // counters that the second stage is compared against.
        if (state == kStateStageClear && clearing) {
            clearing = false;
            kit.randomScript.clear();
            soundsWhenCleared = kit.sounds.size();
            scoreWhenCleared = game.score.score;
            livesWhenCleared = game.score.lives;
            shotsWhenCleared = game.player.shotsFired;
            saucersHitWhenCleared = saucersHit;
        }
        // A miss with no lives left is the game over.
        if (state == kStateMiss && game.score.lives == 0) {
            gameOver = true;
            scoreAtGameOver = game.score.score;
            hiScoreAtGameOver = game.score.hiScore;
        }
    }

    // Heads for where the saucer, or else the lowest alien, will be when a shot
    // gets there, and fires once close enough.
    void Aim()
    {
        const CPlayer& cannon = game.player;
        const Actor* lowest = nullptr;
        for (const Actor& alien : game.fleet.aliens) {
            if (alien.state != kAlive) continue;
            // Picks the lowest living alien; among aliens at the same height, it picks the one
            // nearest the cannon in x.
            if (lowest == nullptr || alien.y > lowest->y ||
                (alien.y == lowest->y && std::abs(alien.x - cannon.x) < std::abs(lowest->x - cannon.x)))
                lowest = &alien;
        }
        if (lowest == nullptr) return;
        // The saucer is worth ten aliens, while none comes near.
        const bool saucer = game.saucer.state == kAlive && lowest->y < 250;
        // Against the saucer, the cannon aims behind it by the number of frames a shot takes to
        // climb, since one pixel of saucer travel per frame is assumed. The target is kept within
        // the cannon's reach.
        const std::int32_t aimX = std::clamp(
            saucer ? game.saucer.x - RiseFrames(game.saucer.y) : WhereAlienWillBe(*lowest), 0, kCannonMaxX);

        int pad = 0;
        // The ±1 dead zone stops the cannon twitching back and forth around the target.
        if (cannon.x < aimX - 1) pad = kPadRight;
        if (cannon.x > aimX + 1) pad = kPadLeft;
        // Fires only within 12 px of the target, with shot 0 free, and not on two frames in a row,
        // so each shot gets a fresh press.
        if (std::abs(cannon.x - aimX) <= 12 && cannon.shots[0].state == kFree && !firedLastFrame) pad |= kPadFire;
        firedLastFrame = (pad & kPadFire) != 0;
        Held() = pad;
    }

    // Frames a shot needs to climb from above the cannon to targetY at 4 px per frame, truncated.
    // For example, with the cannon at y 440 and the target at y 202: (440 - 32 - 202 - 6) / 4 =
    // 50.
    std::int32_t RiseFrames(std::int32_t targetY) const { return (game.player.y - 32 - targetY - 6) / 4; }

    // Marches the formation's ends on, turning at the sides as the formation does.
    std::int32_t WhereAlienWillBe(const Actor& alien) const
    {
        std::int32_t left = kScreenWidth, right = 0;
        for (const Actor& each : game.fleet.aliens) {
            if (each.state == kGone) continue;
            left = std::min(left, each.x);
            right = std::max(right, each.x);
        }
        std::int32_t x = alien.x, dx = game.fleet.alienDx;
        for (std::int32_t frame = RiseFrames(alien.y); frame > 0; --frame) {
            x += dx;
            left += dx;
            right += dx;
            if (left <= 0 || right >= kScreenWidth - 48) dx = -dx;
        }
        return x;
    }

    // Counts starts of one sound among kit.sounds[from, to).
    int StartsOf(int soundIndex, std::size_t from, std::size_t to) const
    {
        return static_cast<int>(std::count_if(kit.sounds.begin() + static_cast<std::ptrdiff_t>(from),
                                              kit.sounds.begin() + static_cast<std::ptrdiff_t>(to),
                                              [&](const Sound& event) {
                                                  return event.call == Start &&
                                                         event.sound == SoundHandle(soundIndex);
                                              }));
    }

    // Music is told apart by being a stop or a looped start.
    std::vector<Sound> MusicEvents() const
    {
        std::vector<Sound> music;
        for (const Sound& event : kit.sounds)
            if (event.call == Stop || event.playType == kPlayLoop) music.push_back(event);
        return music;
    }

    // Declared first, so the folder exists before the kit and game are built and is removed only
    // after both are destroyed.
    TempFolder folder;
    HeadlessKit kit;
    CGame game;

    std::vector<std::int32_t> visited;
    int framesInState = 0;
    bool clearing = true;
    bool firedLastFrame = false;
    bool gameOver = false;
    std::size_t introStarts = 0;
    std::vector<std::int32_t> introStamps;
    std::vector<std::int32_t> playStamps;
    std::int32_t saucerWas = kGone;
    int saucersHit = 0;
    // A value of -1 means the stage clear has not been seen yet.
    int saucersHitWhenCleared = -1;
    std::size_t soundsWhenCleared = 0;
    std::int32_t scoreWhenCleared = -1;
    std::int32_t livesWhenCleared = -1;
    std::int32_t shotsWhenCleared = -1;
    std::int32_t scoreAtGameOver = -1;
    std::int32_t hiScoreAtGameOver = -1;
};

TEST_P(WholeGameTest, ClearsTheFirstStageThenLosesEveryCannon)
{
    game.Run();
    // Play quits once pumps pass kMostPumps, so anything beyond kMostPumps + 1 means that limit
    // was not what ended the run.
    ASSERT_LE(kit.pumps, kMostPumps + 1) << "the game did not end";

    // One stage clear, then three misses before the last title; the first two misses return to
    // play.
    const std::vector<std::int32_t> expectedStates = {kStateTitle, kStatePlay,     kStateStageClear, kStateTitle,
                                                      kStatePlay,  kStateMiss,     kStatePlay,       kStateMiss,
                                                      kStatePlay,  kStateMiss,     kStateTitle};
    EXPECT_EQ(visited, expectedStates);

    ASSERT_EQ(introStamps.size(), 2u);
    ASSERT_EQ(playStamps.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // With 16 ms per frame, play must begin within one frame after six seconds have passed.
        const std::int32_t intro = ClockElapsed(introStamps[i], playStamps[i]);
        EXPECT_GT(intro, 6000);
        EXPECT_LE(intro, 6000 + 16) << "play begins in the first frame past six seconds";
    }

    // The first stage: 40 aliens and whatever saucers were hit, with no cannon lost.
    EXPECT_EQ(scoreWhenCleared, 10 * kAlienCount + 100 * saucersHitWhenCleared);
    EXPECT_EQ(livesWhenCleared, 3);
    EXPECT_EQ(StartsOf(kSoundShot, 0, soundsWhenCleared), shotsWhenCleared);
    // Every hit sound in the first stage is an alien or a saucer, since no cannon was lost.
    EXPECT_EQ(StartsOf(kSoundHit, 0, soundsWhenCleared), kAlienCount + saucersHitWhenCleared);

    // The second: no shot fired, no point scored, three cannons lost.
    const std::size_t end = kit.sounds.size();
    EXPECT_EQ(StartsOf(kSoundShot, soundsWhenCleared, end), 0);
    // The three hits here are the three cannons lost.
    EXPECT_EQ(StartsOf(kSoundHit, soundsWhenCleared, end), 3);
    EXPECT_EQ(scoreAtGameOver, scoreWhenCleared);
    // The high score is never below 500.
    EXPECT_EQ(hiScoreAtGameOver, std::max(500, scoreWhenCleared));

    const Sound intro = {Start, SoundHandle(kSoundIntroMusic), kPlayLoop, 1};
    const Sound play = {Start, SoundHandle(kSoundPlayMusic), kPlayLoop, 1};
    // The first stop carries -1, because nothing was playing yet. Neither miss stops or restarts
    // the play music.
    const std::vector<Sound> music = {{Stop, -1, 0, 0},
                                      intro,
                                      {Stop, SoundHandle(kSoundIntroMusic), 0, 0},
                                      play,
                                      {Stop, SoundHandle(kSoundPlayMusic), 0, 0},
                                      intro,
                                      {Stop, SoundHandle(kSoundIntroMusic), 0, 0},
                                      play};
    EXPECT_EQ(MusicEvents(), music) << "continues let the play music play on";

    // Back on the title after the game over: a new game, the high score kept.
    EXPECT_EQ(game.state, kStateTitle);
    EXPECT_EQ(game.score.score, 0);
    EXPECT_EQ(game.score.stage, 0);
    EXPECT_EQ(game.score.lives, 3);
    EXPECT_EQ(game.score.hiScore, hiScoreAtGameOver);
    EXPECT_EQ(game.showCredits, 0);

    // What every call of the game asked of the kit.
    EXPECT_EQ(kit.padInputs, std::set<int>{kKeyboardAndPad1});
    EXPECT_EQ(kit.randomRanges, std::set<int>{500}) << "the fire draw is from 0 to 500";
    EXPECT_EQ(kit.playbackBuffers, std::vector<int>(kSoundCount, 3));
}

INSTANTIATE_TEST_SUITE_P(Controllers, WholeGameTest, ::testing::Values(Controller::Keyboard, Controller::Joypad),
                         [](const auto& run) { return NameOf(run.param); });

}  // namespace
