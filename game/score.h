// The score record and the panel that shows it.
#pragma once

#include <cstdint>

struct CScore {
    std::int32_t hiScore;
    std::int32_t score;
    std::int32_t stage;  // from 0; the panel shows one more
    std::int32_t lives;  // cannons left, the one in play included
    std::uint8_t extraLife1000Given;
    std::uint8_t extraLife3000Given;

    // Draws the panel along the top edge; called by every state after the star field.
    void Draw() const;
    // The only way points are added: the high score follows, and each
    // threshold gives its extra life once a game.
    void AddPoints(std::int32_t points);
};

// Draws the lowest `digits` decimal digits of value, leading zeros included,
// from x along the panel's row. Fewer than 2 digits draw nothing; more than 5 draw 5.
void DrawNumber(std::int32_t digits, std::int32_t value, std::int32_t x);
