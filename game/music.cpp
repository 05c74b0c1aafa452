/*
 * Tracks the looping music so that a change stops the old sound first.
 */
#include "music.h"

#include "kit/kit.h"

std::int32_t currentMusic = -1;

void ApplyMusicRule(std::int32_t sound)
{
    if (currentMusic == sound) return;
    StopSound(currentMusic);
    currentMusic = sound;
    StartSound(sound, kPlayLoop, 1);
}
