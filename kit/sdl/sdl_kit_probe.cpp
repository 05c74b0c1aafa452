/*
 * Answers the SDL face's own tests by casting the given face to the SDL face and passing each
 * question to its images, sounds or fonts. Any other face gets -1 or false, and on false the
 * rectangle is left as it was.
 */
#include "kit/sdl/sdl_kit_probe.h"

#include "kit/sdl/sdl_face.h"

namespace {
// dynamic_cast gives null for any face that is not an SdlKit, and each probe checks for that
// before use.
const SdlKit* AsSdl(const KitFace& kit) { return dynamic_cast<const SdlKit*>(&kit); }
}  // namespace

bool ProbeImageRect(const KitFace& kit, int image, ProbedRect& out)
{
    SDL_Rect rect{};
    if (AsSdl(kit) == nullptr || !AsSdl(kit)->Images().RectOf(image, rect)) return false;
    out = {rect.x, rect.y, rect.w, rect.h};
    return true;
}

int ProbeChannelsPlaying(const KitFace& kit, int sound)
{
    return AsSdl(kit) != nullptr ? AsSdl(kit)->Sounds().ChannelsPlaying(sound) : -1;
}

int ProbeLatestChannel(const KitFace& kit, int sound)
{
    return AsSdl(kit) != nullptr ? AsSdl(kit)->Sounds().LatestChannel(sound) : -1;
}

int ProbeSoundDurationMs(const KitFace& kit, int sound)
{
    return AsSdl(kit) != nullptr ? AsSdl(kit)->Sounds().DurationMs(sound) : -1;
}

int ProbeTextRenders(const KitFace& kit) { return AsSdl(kit) != nullptr ? AsSdl(kit)->Fonts().Renders() : -1; }
