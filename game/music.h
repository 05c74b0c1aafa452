#pragma once

#include <cstdint>

// The sound playing as looped music; -1 before the first. Lives for the whole program.
extern std::int32_t currentMusic;

// Makes a sound the looping music; the music already playing plays on untouched.
void ApplyMusicRule(std::int32_t sound);
