// Images of the SDL face: a sheet is one texture, and every cut of it only
// names a rectangle, so drawing never copies pixels or allocates.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

class SdlImages {
public:
    SdlImages();
    ~SdlImages() { FreeAll(); }
    SdlImages(const SdlImages&) = delete;
    SdlImages& operator=(const SdlImages&) = delete;

    int LoadSheet(SDL_Renderer* renderer, int resourceId, const char* resourceType);
    int Cut(int x, int y, int width, int height, int source);
    int Draw(SDL_Renderer* renderer, int x, int y, int image, bool transparent);
    void FreeAll();

    // The rectangle an image names on its sheet; false for an unknown handle.
    bool RectOf(int image, SDL_Rect& out) const;

private:
    struct Sheet {
        SDL_Texture* texture;
        SDL_BlendMode mode;  // as last set, to skip redundant calls
    };
    struct Image {
        int sheet;
        SDL_Rect rect;
    };

    const Image* Find(int image) const;

    std::vector<Sheet> sheets_;
    std::vector<Image> images_;  // handle h is images_[h - 1]
};
