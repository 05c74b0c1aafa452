/*
 * Keeps the images and sounds that the rest of the game reaches by index. LoadSpriteSheet cuts one
 * embedded sheet into imageTable, using CellOf's fixed layout. AddSound appends the handles that
 * SoundHandle later reads, and the draw and play helpers reach both through these indices.
 */
#include "game_data.h"

#include "kit/kit.h"

int imageTable[kImageCount];
std::vector<int> soundList;

namespace {

constexpr int kSheetResource = 101;

struct Cell {
    int x, y, width, height;
};

// Cells 0 to 13 are 48 by 32 pictures in two rows, and 14 and 15 are the 4 by 20 shots. Cells 16
// to 25 are 21-pixel digits, so digit 3 (index 19) starts at x 263. Cells 26 to 29 are the labels,
// and 30 is the whole 640 by 448 picture below them.
constexpr Cell CellOf(int index)
{
    constexpr int labelX[] = {410, 453, 484, 527};
    constexpr int labelWidth[] = {43, 31, 43, 36};
    if (index < 10) return {48 * index, 0, 48, 32};
    if (index < 14) return {48 * (index - 10), 32, 48, 32};
    if (index < 16) return {192 + 4 * (index - 14), 32, 4, 20};
    if (index < 26) return {200 + 21 * (index - 16), 32, 21, 23};
    if (index < 30) return {labelX[index - 26], 32, labelWidth[index - 26], 23};
    return {0, 64, 640, 448};
}

}  // namespace

int LoadSpriteSheet()
{
    const int sheet = LoadImageFromResource(kSheetResource, "PNG");
    if (sheet == -1) throw -1;
    for (int index = 0; index < kImageCount; ++index) {
        const Cell cell = CellOf(index);
        imageTable[index] = CutSubImage(cell.x, cell.y, cell.width, cell.height, sheet);
    }
    return 0;
}

int AddSound(int sound)
{
    soundList.push_back(sound);
    // The new entry's index is the size after the push, minus 1; the first sound gets 0.
    return static_cast<int>(soundList.size()) - 1;
}

void DrawTableImage(int index, std::int32_t x, std::int32_t y) { DrawImage(x, y, imageTable[index], 1); }

void PlayEffect(int soundIndex) { StartSound(SoundHandle(soundIndex), kPlayOnce, 1); }
