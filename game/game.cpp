/*
 * Builds the game's starting state and fills the hooks CFrame calls. Load reads the high score,
 * creating a zero record when the file is missing, then cuts the sprite sheet and loads the six
 * sound files. The sounds are appended in file order, so list index n holds file n+1. Save writes
 * the high score and throws -1 when it cannot.
 */
#include "game.h"

#include "game_data.h"
#include "high_score_file.h"
#include "music.h"
#include "star_field.h"

#include <cstring>

CGame::CGame()
{
    player.Reset();
    fleet.Reset();
    ResetSaucer();
    score = {500, 0, 0, 3, 0, 0};
    textColour = PackColor(179, 179, 179);
    showCredits = 1;
}

void CGame::Load()
{
    std::int32_t stored = 0;
    HighScoreTrouble trouble;
    // A file that cannot be read is left alone: only a missing one is created,
    // and failing that is told by the save at exit.
    const HighScoreRead read = ReadHighScore(stored, trouble);
    if (read == HighScoreRead::Read)
        score.hiScore = stored;
    else if (read == HighScoreRead::Missing)
        WriteHighScore(0, trouble);
    else
        TellHighScoreTrouble(trouble);

    LoadSpriteSheet();
    soundList.reserve(kSoundCount);
    char name[] = "zorblats1.dat";
    // Index 8 of the name is its digit, giving zorblats1.dat to zorblats6.dat, so kSoundPlayMusic
    // is file 1. The first file that fails to load throws -1, and the sounds added before it stay
    // in the list.
    for (char number = '1'; number <= '6'; ++number) {
        name[8] = number;
        const int sound = LoadSoundMemBase(name, 3, -1);
        if (sound == -1) throw -1;
        AddSound(sound);
    }
}

void CGame::Save()
{
    HighScoreTrouble trouble;
    // On failure the reason goes to stderr before the throw, so Run's box adds to it rather than
    // replacing it.
    if (WriteHighScore(score.hiScore, trouble)) return;
    TellHighScoreTrouble(trouble);
    throw -1;
}

void CGame::Prepare() {}

void CGame::PlayMusic() { ApplyMusicRule(SoundHandle(kSoundPlayMusic)); }

void CGame::DrawCentredText(const char* text, std::int32_t y)
{
    const int length = static_cast<int>(std::strlen(text));
    const int width = MeasureString(text, length, fontMedium, 0);
    // The string is centred on a 640-pixel line: a width of 200 draws it from x 220.
    DrawStringWithFont((640 - width) / 2, y, text, textColour, fontMedium, 0, 0);
}

void CGame::DrawFieldAfterPlay()
{
    DrawStarField();
    score.Draw();
    player.Move();  // it moves still, but cannot fire
    player.MoveShots();
    fleet.Idle();
    fleet.MoveShots();
}

void CGame::ResetSaucer()
{
    saucer.Reset();
    // The saucer count starts again with each new saucer state.
    saucerCount = 0;
}
