// The SDL2 face of the kit: a real window, sound through SDL2_mixer, text
// through SDL2_ttf with faces found by fontconfig.
#pragma once

#include "kit/kit_face.h"

#include <memory>

// lockSuffix tells apart a build whose copies must not refuse the player's
// game, nor be refused by it (the tests' build of the program).
std::unique_ptr<KitFace> MakeSdlKit(const char* lockSuffix = "");
