// Text of the SDL face: fonts from fontconfig, drawn through SDL_ttf.
#pragma once

#include "kit/kit.h"
#include "kit/sdl/font_lookup.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class SdlFonts {
public:
    SdlFonts() = default;
    ~SdlFonts() { FreeAll(); }
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Called by the face's start, so that the first Create finds fontconfig ready.
    void LoadConfigAhead() { configLoad_.Start(); }
    int Create(const char* face, int size, int thickness, int fontType);
    int Measure(const char* text, int lengthInBytes, int font) const;
    int Draw(SDL_Renderer* renderer, int x, int y, const char* text, Colour colour, int font);
    void FreeAll();

    // How many texts were rendered anew, not taken from the cache.
    int Renders() const { return renders_; }

private:
    struct Font {
        TTF_Font* font;
        bool antialiased;
    };
    // The game draws a handful of texts every frame: each is rendered once
    // and then drawn from here, without rendering or allocating.
    struct CachedText {
        int font = 0;
        Colour colour = 0;
        std::string text;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t kCachedTexts = 64;

    TTF_Font* Find(int font) const;
    CachedText* Render(SDL_Renderer* renderer, const char* text, Colour colour, int font);

    FontConfigLoad configLoad_;
    std::vector<Font> fonts_;  // handle h is fonts_[h - 1]
    std::array<CachedText, kCachedTexts> cache_;
    std::uint64_t uses_ = 0;
    int renders_ = 0;
};
