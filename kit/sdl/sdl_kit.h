// The SDL2 face of the kit: a real window, sound through SDL2_mixer, text
// through SDL2_ttf with faces found by fontconfig.
#pragma once

#include "kit/kit_face.h"

#include <memory>

std::unique_ptr<KitFace> MakeSdlKit();
