#include "game.h"
#include "kit/sdl/sdl_kit.h"

#include <memory>

int main()
{
    const std::unique_ptr<KitFace> kit = MakeSdlKit();
    UseKit(kit.get());
    const auto game = std::make_unique<CGame>();
    const int status = game->Run();
    UseKit(nullptr);
    return status;
}
