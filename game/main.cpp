#include "game.h"
#include "kit/sdl/sdl_kit.h"

#include <memory>

// The tests' build of the program locks apart from the player's game.
#ifndef ZORBLATS_LOCK_SUFFIX
#define ZORBLATS_LOCK_SUFFIX ""
#endif

int main()
{
    const std::unique_ptr<KitFace> kit = MakeSdlKit(ZORBLATS_LOCK_SUFFIX);
    UseKit(kit.get());
    const auto game = std::make_unique<CGame>();
    const int status = game->Run();
    UseKit(nullptr);
    return status;
}
