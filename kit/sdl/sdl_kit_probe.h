// What the SDL face's own tests may ask it; the game never includes this.
// Each answers -1 or false when the face is not the SDL face.
#pragma once

#include "kit/kit_face.h"

struct ProbedRect {
    int x, y, width, height;
};

// The rectangle of the sheet an image handle names.
bool ProbeImageRect(const KitFace& kit, int image, ProbedRect& out);
// How many of a sound's own channels are sounding.
int ProbeChannelsPlaying(const KitFace& kit, int sound);
// The mixer channel the sound's latest start used.
int ProbeLatestChannel(const KitFace& kit, int sound);
// How long a sound lasts as the mixer plays it, in milliseconds.
int ProbeSoundDurationMs(const KitFace& kit, int sound);
// How many texts were rendered, not drawn from the cache.
int ProbeTextRenders(const KitFace& kit);
