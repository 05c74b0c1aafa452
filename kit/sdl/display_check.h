// Whether the video driver SDL chose can show a window to the player.
#pragma once

// SDL 2.26 falls back to its offscreen driver when no display answers; a
// driver without a display is only right when someone named it (the tests'
// dummy driver).
bool DriverShowsWindows(const char* driver, bool namedByUser);

// Drivers that draw nowhere have no focus to lose either.
bool DriverDrawsNowhere(const char* driver);
