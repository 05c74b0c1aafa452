/*
 * Draws the top panel of labels and zero-padded numbers, and adds points. Adding raises the high
 * score with the score and gives each extra life once a game, using the two flags.
 */
#include "score.h"

#include "game_data.h"

namespace {

constexpr std::int32_t kPanelY = 4;
constexpr std::int32_t kDigitWidth = 21;
constexpr std::int32_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000};

}  // namespace

void DrawNumber(std::int32_t digits, std::int32_t value, std::int32_t x)
{
    // The powers table ends at 10^5, so a count above 5 would index past its end.
    const std::int32_t count = digits > 5 ? 5 : digits;
    if (count < 2) return;
    // Only a high score read from a file can be negative; it shows as zeros
    // rather than as digits the sheet does not have.
    if (value < 0) value = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        // Digit k counts from the left. For count 5 and value 1234, k 0 gives 1234 % 100000 /
        // 10000 = 0, and k 4 gives 1234 % 10 / 1 = 4.
        const std::int32_t digit = value % kPowersOfTen[count - k] / kPowersOfTen[count - k - 1];
        DrawTableImage(kImageDigit0 + digit, x + kDigitWidth * k, kPanelY);
    }
}

void CScore::Draw() const
{
    DrawTableImage(kImageStageLabel, 32, kPanelY);
    DrawNumber(2, stage + 1, 83);
    DrawTableImage(kImageHighScoreLabel, 157, kPanelY);
    DrawNumber(5, hiScore, 196);
    DrawTableImage(kImageScoreLabel, 333, kPanelY);
    DrawNumber(5, score, 384);
    DrawTableImage(kImageLivesLabel, 521, kPanelY);
    // Two digits, so a lives count of 100 or more shows only its last two digits.
    DrawNumber(2, lives, 565);
}

void CScore::AddPoints(std::int32_t points)
{
    score += points;
    if (score > hiScore) hiScore = score;
    // Both thresholds are tested on each call, so one jump from 900 past 3000 gives two lives at
    // once.
    if (score >= 1000 && extraLife1000Given == 0) {
        lives += 1;
        extraLife1000Given = 1;
    }
    if (score >= 3000 && extraLife3000Given == 0) {
        lives += 1;
        extraLife3000Given = 1;
    }
}
