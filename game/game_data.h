// What the game takes from outside its code: the image table cut from the
// sprite sheet, and the sound list.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kImageCount = 31;

// Indices into the image table.
constexpr int kImageCannon = 0;
constexpr int kImagePoweredCannon = 1;
constexpr int kImageAlien = 2;
constexpr int kImageSaucer = 6;
constexpr int kImageRedSaucer = 8;
constexpr int kImageExplosion = 10;
constexpr int kImagePlayerShot = 14;
constexpr int kImageAlienShot = 15;
constexpr int kImageDigit0 = 16;
constexpr int kImageStageLabel = 26;
constexpr int kImageHighScoreLabel = 27;
constexpr int kImageScoreLabel = 28;
constexpr int kImageLivesLabel = 29;
constexpr int kImageStarField = 30;

// Indices into the sound list, in file order.
constexpr int kSoundPlayMusic = 0;
constexpr int kSoundShot = 1;
constexpr int kSoundHit = 2;
constexpr int kSoundIntroMusic = 3;
constexpr int kSoundSaucer = 4;
constexpr int kSoundPowerUp = 5;
constexpr int kSoundCount = 6;

extern int imageTable[kImageCount];
extern std::vector<int> soundList;

// Cuts the embedded sheet into the image table; throws -1 when the sheet cannot be loaded.
int LoadSpriteSheet();
// Appends a loaded sound to the list and gives its index.
int AddSound(int sound);

// The sound list's entry, through a bounds test.
inline int SoundHandle(int index) { return soundList.at(static_cast<std::size_t>(index)); }

void DrawTableImage(int index, std::int32_t x, std::int32_t y);
void PlayEffect(int soundIndex);
