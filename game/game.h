// The application object: the whole game's state and its frame operations.
#pragma once

#include "alien_fleet.h"
#include "frame.h"
#include "kit/kit.h"
#include "player.h"
#include "saucer.h"
#include "score.h"

#include <cstdint>

class CGame final : public CFrame {
public:
    CGame();

    CPlayer player;
    CAlienFleet fleet;
    CSaucer saucer;
    std::int32_t saucerCount;  // saucers of this stage that count, 0..2
    CScore score;
    Colour textColour;
    std::uint8_t showCredits;  // on the title until the first S

    // Run reaches the game only through these.
    void Load() override;
    void Save() override;
    void Prepare() override;
    void PlayMusic() override;
    // One frame of each state, called by the main loop.
    void UpdateTitle() override;
    void UpdatePlay() override;
    void UpdateStageClear() override;
    void UpdateMiss() override;

    void DrawCredits();
    // The play frame's hit tests, in its order. All but HitSaucer end at the first hit.
    void HitAliens();
    void HitAlienShots();
    void HitSaucer();
    bool IsPlayerShot();
    bool IsPlayerRammed();
    void LaunchSaucer();  // each play frame, before the saucer moves

private:
    // Stage-clear and miss frames: the formation stands, shots fly on, nothing collides.
    void DrawFieldAfterPlay();
    void DrawCentredText(const char* text, std::int32_t y);
    void ResetSaucer();
};
