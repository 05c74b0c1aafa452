// Random play for a long while through the headless double, with the game and
// the kit built under AddressSanitizer and UndefinedBehaviorSanitizer: any
// finding of theirs ends the run, and so does a broken rule of the records.
//
//   soak [--frames N] [--seed S]     (a million frames and seed 1 unless told)
//
// CTest runs the full million frames, a few seconds:
//   build/tests/soak/soak --frames 1000000 --seed 2
#include "../game/game_fixture.h"

#include "game/game_data.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>

// Each sanitizer has a runtime of its own, with its own death callback; an
// abort reaches one handler from both.
extern "C" const char* __asan_default_options() { return "abort_on_error=1:detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }

namespace {

long soakSeed = 1;
long soakFrames = 0;
long frameNow = -1;

void TellWhere()
{
    char line[128];
    const int length = std::snprintf(line, sizeof line, "soak: stopped at frame %ld of %ld, seed %ld\n", frameNow,
                                     soakFrames, soakSeed);
    if (length > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(length));
}

extern "C" void TellWhereAndDie(int signal)
{
    TellWhere();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool IsAlienPicture(int image) { return image == 2 || image == 3 || (image >= 10 && image <= 12); }

int AliensAlive(const CGame& game)
{
    int alive = 0;
    for (const Actor& alien : game.fleet.aliens) alive += alien.state == kAlive;
    return alive;
}

// What must hold after every frame; the first rule broken, or empty.
std::string BrokenRule(const CGame& game, const HeadlessKit& kit, std::int32_t stateBefore, int aliveBefore)
{
    char why[160];
    const CPlayer& cannon = game.player;
    if (cannon.x < 0 || cannon.x > kCannonMaxX || cannon.x % 2 != 0) {
        std::snprintf(why, sizeof why, "cannon x %d is odd or off 0..592", cannon.x);
        return why;
    }
    if (game.state < kStateTitle || game.state > kStateMiss) return "state " + std::to_string(game.state);
    if (game.score.stage < 0 || game.score.stage > 98) return "stage " + std::to_string(game.score.stage);
    if (scrollOffset < 0 || scrollOffset >= kScreenHeight) return "scroll offset " + std::to_string(scrollOffset);
    // Three lives and two extra ones at most.
    if (game.score.lives < 0 || game.score.lives > 5) return "lives " + std::to_string(game.score.lives);
    if (game.score.score > game.score.hiScore) return "the high score fell behind the score";

    for (int slot = 0; slot < kShotSlots; ++slot) {
        const std::int32_t mine = cannon.shots[slot].state;
        const std::int32_t theirs = game.fleet.alienShots[slot].state;
        if ((mine != kFlying && mine != kFree) || (theirs != kFlying && theirs != kFree)) {
            std::snprintf(why, sizeof why, "shot slot %d in state %d / %d", slot, mine, theirs);
            return why;
        }
    }
    for (int i = 0; i < kAlienCount; ++i) {
        const Actor& alien = game.fleet.aliens[i];
        if (alien.state != kGone && !IsAlienPicture(alien.image + alien.frame)) {
            std::snprintf(why, sizeof why, "alien %d (state %d) has picture %d", i, alien.state, alien.image + alien.frame);
            return why;
        }
    }

    // The picture as drawn: only images of the table, never the unused
    // creature (4, 5) nor the fourth explosion picture (13), and one alien
    // picture for each alien alive when it was drawn.
    int alienDraws = 0;
    int starFields = 0;
    for (const HeadlessKit::Draw& draw : kit.draws) {
        const int image = draw.image - kImageBase;
        if (image < 0 || image >= kImageCount || image == 4 || image == 5 || image == 13) {
            std::snprintf(why, sizeof why, "drew handle %d at (%d, %d)", draw.image, draw.x, draw.y);
            return why;
        }
        alienDraws += image == 2 || image == 3;
        starFields += image == kImageStarField;
    }
    // The frame in which the intro ends draws no field and no formation; one
    // that leaves for the title draws the formation before it is set anew.
    const bool introEnded = stateBefore == kStateTitle && game.state == kStatePlay;
    const bool formationReset = stateBefore != kStateTitle && game.state == kStateTitle;
    if (starFields != (introEnded ? 0 : 2)) return std::to_string(starFields) + " star fields drawn";
    const int aliveAfter = AliensAlive(game);
    const int fewest = introEnded ? 0 : formationReset ? aliveBefore : aliveAfter;
    const int most = introEnded ? 0 : aliveBefore;
    if (alienDraws < fewest || alienDraws > most) {
        std::snprintf(why, sizeof why, "%d alien pictures drawn with %d aliens alive before and %d after", alienDraws,
                      aliveBefore, aliveAfter);
        return why;
    }

    // Music loops, effects play once, and only the music is ever stopped.
    for (const HeadlessKit::SoundEvent& event : kit.sounds) {
        const int index = event.sound - kSoundBase;
        const bool music = index == kSoundPlayMusic || index == kSoundIntroMusic;
        const bool fine = event.call == HeadlessKit::SoundCall::Start
                              ? index >= 0 && index < kSoundCount && event.playType == (music ? kPlayLoop : kPlayOnce)
                              : music || event.sound == -1;
        if (!fine) {
            std::snprintf(why, sizeof why, "sound call %d on handle %d, play type %d",
                          static_cast<int>(event.call), event.sound, event.playType);
            return why;
        }
    }
    return {};
}

bool PastTheCannon(const CGame& game)
{
    for (const Actor& alien : game.fleet.aliens)
        if (alien.state == kAlive && alien.y <= kCannonY + 16) return false;
    return AliensAlive(game) > 0;
}

// How the soak's player uses the keys in a stretch.
enum class Hands { Hold, Tap, Aim };

// Steers under the live alien lowest on the screen, where a shot would hit
// it, unless keeping that way would meet more falling shots on the cannon's row.
int Steer(const CGame& game)
{
    const std::int32_t x = game.player.x;
    auto shotsMet = [&](int step) {
        int met = 0;
        for (const Shot& shot : game.fleet.alienShots) {
            if (shot.state != kFlying || shot.y > kCannonY + 22) continue;
            const std::int32_t frames = std::max((kCannonY - 10 - shot.y) / 2, 0) + 1;
            const std::int32_t then = std::clamp(x + step * frames, 0, kCannonMaxX);
            met += std::abs(shot.x - then - 22) <= 26;
        }
        return met;
    };
    const Actor* lowest = nullptr;
    for (const Actor& alien : game.fleet.aliens)
        if (alien.state == kAlive && (lowest == nullptr || alien.y > lowest->y)) lowest = &alien;
    const std::int32_t target = lowest != nullptr ? lowest->x : x;
    int best = target < x ? kPadLeft : target > x ? kPadRight : 0;
    int fewest = kShotSlots + 1;
    for (const int pad : {best, 0, kPadLeft, kPadRight}) {
        const int met = shotsMet(pad == kPadLeft ? -2 : pad == kPadRight ? 2 : 0);
        if (met < fewest) {
            fewest = met;
            best = pad;
        }
    }
    return best;
}

long Argument(int argc, char** argv, const char* name, long fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::strtol(argv[i + 1], nullptr, 10);
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    soakFrames = Argument(argc, argv, "--frames", 1000000);
    soakSeed = Argument(argc, argv, "--seed", 1);
    std::signal(SIGABRT, TellWhereAndDie);

    std::mt19937 chance(static_cast<std::uint32_t>(soakSeed));
    auto upTo = [&](int most) { return std::uniform_int_distribution<int>(0, most)(chance); };

    HeadlessKit kit;
    UseKit(&kit);
    std::unique_ptr<CGame> game;
    const int font = kit.CreateFontToHandle("メイリオ", 24, 9, 2);
    // The game as a successful Load leaves it.
    auto startProgram = [&] {
        RestartProgramState();
        for (int i = 0; i < kImageCount; ++i) imageTable[i] = ImageHandle(i);
        for (int i = 0; i < kSoundCount; ++i) AddSound(SoundOf(i));
        game = std::make_unique<CGame>();
        game->state = kStateTitle;
        game->fontMedium = font;
        game->stateTime = lastFrameTime = kit.clock;
    };
    // Close to the clock's wrap, so that a soak of any length crosses it early.
    kit.clock = kClockMask - upTo(200000);
    startProgram();
    int pauses = 0;
    kit.onWait = [&](HeadlessKit&) { ++pauses; };

    long framesIn[4] = {};
    long outOfReach = 0;  // frames in play with every live alien past the cannon's row
    long poweredFrames = 0;
    int restarts = 0;
    int stuckFor = 0;
    int deepestStage = 0;
    int stagesCleared = 0;
    int gamesOver = 0;
    int stretchLeft = 0;
    Hands hands = Hands::Hold;
    // Each game its own player: a steady one reaches the later stages, a wild one the odd corners.
    constexpr int kAimPercents[] = {20, 70, 97};
    int aimPercent = kAimPercents[upTo(2)];
    for (frameNow = 0; frameNow < soakFrames; ++frameNow) {
        if (stretchLeft-- <= 0) {
            // Each input held for its own random stretch, as a player holds keys.
            stretchLeft = upTo(90);
            hands = upTo(99) < aimPercent ? Hands::Aim : upTo(1) ? Hands::Tap : Hands::Hold;
            kit.pad = (upTo(1) ? kPadLeft : 0) | (upTo(1) ? kPadRight : 0) | (upTo(1) ? kPadFire : 0) |
                      (upTo(3) == 0 ? kPadStart : 0);
            kit.keysDown.clear();
            if (upTo(15) == 0) kit.keysDown.insert(kScanV);
            kit.msPerPresent = upTo(3) == 0 ? upTo(40) : 0;
        }
        if (hands != Hands::Hold) {
            // Fire held and let go at random: with fire only held, hardly a stage is ever cleared.
            kit.pad = (kit.pad & ~kPadFire) | (upTo(1) ? kPadFire : 0);
        }
        if (hands == Hands::Aim) {
            kit.pad = (kit.pad & ~(kPadLeft | kPadRight)) | Steer(*game);
        }
        if (upTo(999) == 0) kit.keysDown.insert(kScanP);
        else kit.keysDown.erase(kScanP);

        const std::int32_t stateBefore = game->state;
        const int aliveBefore = AliensAlive(*game);
        game->RunFrame();
        const std::string broken = BrokenRule(*game, kit, stateBefore, aliveBefore);
        if (!broken.empty()) {
            std::fprintf(stderr, "soak: %s\n", broken.c_str());
            TellWhere();
            return 1;
        }
        ++framesIn[game->state];
        deepestStage = std::max(deepestStage, game->score.stage);
        stagesCleared += stateBefore == kStateStageClear && game->state == kStateTitle;
        if (stateBefore == kStateMiss && game->state == kStateTitle) {
            ++gamesOver;
            aimPercent = kAimPercents[upTo(2)];
        }
        poweredFrames += game->player.IsPoweredUp();
        stuckFor = game->state == kStatePlay && PastTheCannon(*game) ? stuckFor + 1 : 0;
        outOfReach += stuckFor > 0;
        if (stuckFor == 3000) {
            // Such a stage can no longer end; the player quits and starts again.
            startProgram();
            ++restarts;
        }
        kit.sounds.clear();
        kit.sleeps.clear();
    }
    std::printf("soak: %ld frames, seed %ld: title %ld, play %ld, stage clear %ld, miss %ld; "
                "%d stages cleared, deepest stage %d, %d games over, %ld frames powered up, %d pauses, "
                "%ld frames with the formation out of reach, %d restarts; clock ends at %d\n",
                soakFrames, soakSeed, framesIn[0], framesIn[1], framesIn[2], framesIn[3], stagesCleared,
                deepestStage + 1, gamesOver, poweredFrames, pauses, outOfReach, restarts, kit.clock);
    UseKit(nullptr);
    return 0;
}
