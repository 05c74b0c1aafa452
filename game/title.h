#pragma once

// True from the frame in which S starts the intro to the frame in which it ends.
extern bool introStarted;

constexpr int kIntroMs = 6000;
