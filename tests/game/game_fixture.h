// A game on the headless double, from the values the program starts with.
#pragma once

#include "game/alien_fleet.h"
#include "game/frame.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/high_score_file.h"
#include "game/music.h"
#include "game/player.h"
#include "game/saucer.h"
#include "game/star_field.h"
#include "game/title.h"
#include "kit/headless_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

// Image i of the table is drawn as handle kImageBase + i, sound i plays as kSoundBase + i.
constexpr int kImageBase = 100;
constexpr int kSoundBase = 50;

inline int ImageHandle(int index) { return kImageBase + index; }
inline int SoundOf(int index) { return kSoundBase + index; }

// Every file-level variable back to its value at program start.
inline void RestartProgramState()
{
    scrollOffset = 0;
    fireLatch = 0;
    fleetIdleCounter = 0;
    fleetMoveCounter = 0;
    saucerIdleCounter = 0;
    saucerMoveCounter = 0;
    introStarted = false;
    currentMusic = -1;
    lastFrameTime = 0;
    std::fill(std::begin(imageTable), std::end(imageTable), 0);
    soundList.clear();
    highScoreUnread = false;
}

// The game as a successful Load leaves it, with every frame operation reachable.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestartProgramState();
        UseKit(&kit);
        for (int i = 0; i < kImageCount; ++i) imageTable[i] = ImageHandle(i);
        for (int i = 0; i < kSoundCount; ++i) AddSound(SoundOf(i));
        game = std::make_unique<CGame>();
        game->state = kStateTitle;
        game->stateTime = 0;
        game->fontMedium = kit.CreateFontToHandle("メイリオ", 24, 9, 2);
    }

    void TearDown() override { UseKit(nullptr); }

    void Frame() { game->RunFrame(); }

    // The draws of one image since the last clear, in order.
    std::vector<HeadlessKit::Draw> DrawsOf(int index) const
    {
        std::vector<HeadlessKit::Draw> found;
        for (const auto& draw : kit.draws)
            if (draw.image == ImageHandle(index)) found.push_back(draw);
        return found;
    }

    // A text as the game centres it, in its font and colour.
    HeadlessKit::Text Centred(const std::string& text, int y) const
    {
        const int width = HeadlessKit::kGlyphWidth * static_cast<int>(text.size());
        return {text, (640 - width) / 2, y, game->textColour, game->fontMedium};
    }

    int StartsOf(int soundIndex) const
    {
        return static_cast<int>(std::count_if(kit.sounds.begin(), kit.sounds.end(), [&](const auto& event) {
            return event.call == HeadlessKit::SoundCall::Start && event.sound == SoundOf(soundIndex);
        }));
    }

    HeadlessKit kit;
    std::unique_ptr<CGame> game;
};
