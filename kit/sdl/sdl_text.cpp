/*
 * Opens fonts found through the font lookup with SDL_ttf and draws UTF-8 text through a renderer.
 * It keeps up to 64 rendered textures keyed by font, colour and text. Create waits for the
 * configuration load started ahead and returns handles counted from 1. Draw looks in the cache
 * first and renders only on a miss, evicting the entry drawn longest ago. FreeAll destroys the
 * textures and closes the fonts, after which earlier handles name nothing.
 */
#include "kit/sdl/sdl_text.h"

#include "kit/sdl/font_lookup.h"
#include "kit/sdl/problem_report.h"

#include <cstring>

namespace {
constexpr int kBoldFrom = 7;
constexpr int kAntialiased = 2;
// Longer texts are refused rather than measured through an allocation.
constexpr std::size_t kLongestMeasured = 1023;
}  // namespace

int SdlFonts::Create(const char* face, int size, int thickness, int fontType)
{
    if (size <= 0) {
        ReportProblem("cannot make a font of size %d", size);
        return -1;
    }
    configLoad_.Wait();
    FontFile file;
    std::string error;
    // A thickness of kBoldFrom or more asks for a bold face.
    if (!FindFontFile(face, thickness >= kBoldFrom, file, error)) {
        ReportProblem("cannot find a font for \"%s\": %s", face != nullptr ? face : "", error.c_str());
        return -1;
    }
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
    if (font == nullptr) {
        ReportProblem("cannot open the font %s: %s", file.path.c_str(), TTF_GetError());
        return -1;
    }
    // Only a fontType of kAntialiased renders blended, and every other type renders solid.
    fonts_.push_back({font, fontType == kAntialiased});
    return static_cast<int>(fonts_.size());
}

TTF_Font* SdlFonts::Find(int font) const
{
    if (font < 1 || font > static_cast<int>(fonts_.size())) return nullptr;
    return fonts_[static_cast<std::size_t>(font - 1)].font;
}

int SdlFonts::Measure(const char* text, int lengthInBytes, int font) const
{
    TTF_Font* found = Find(font);
    if (found == nullptr || text == nullptr || lengthInBytes < 0) return -1;
    // strnlen stops at a NUL within lengthInBytes, so the width is of the text up to the first NUL
    // or lengthInBytes bytes, whichever comes first. Copying into prefix gives TTF_SizeUTF8 a
    // terminated string without allocating.
    const std::size_t length = strnlen(text, static_cast<std::size_t>(lengthInBytes));
    if (length > kLongestMeasured) return -1;
    char prefix[kLongestMeasured + 1];
    std::memcpy(prefix, text, length);
    prefix[length] = '\0';
    int width = 0;
    // An empty prefix measures 0 without calling SDL_ttf.
    if (length > 0 && TTF_SizeUTF8(found, prefix, &width, nullptr) != 0) return -1;
    return width;
}

SdlFonts::CachedText* SdlFonts::Render(SDL_Renderer* renderer, const char* text, Colour colour, int font)
{
    // Reached only from Draw after Find accepted the handle, so font - 1 is in range.
    const Font& chosen = fonts_[static_cast<std::size_t>(font - 1)];
    // Colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0xFF8000 becomes
    // (255, 128, 0), always opaque.
    const SDL_Color fill{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                         static_cast<Uint8>(colour), 255};
    SDL_Surface* surface = chosen.antialiased ? TTF_RenderUTF8_Blended(chosen.font, text, fill)
                                              : TTF_RenderUTF8_Solid(chosen.font, text, fill);
    if (surface == nullptr) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const int width = surface->w;
    const int height = surface->h;
    SDL_FreeSurface(surface);
    if (texture == nullptr) return nullptr;
    ++renders_;

    // The entry drawn longest ago makes room.
    CachedText* slot = &cache_[0];
    for (CachedText& entry : cache_)
        if (entry.lastUse < slot->lastUse) slot = &entry;
    if (slot->texture != nullptr) SDL_DestroyTexture(slot->texture);
    slot->font = font;
    slot->colour = colour;
    // Assigning to the std::string copies the characters, so the key stays valid after the
    // caller's buffer changes.
    slot->text = text;
    slot->texture = texture;
    slot->width = width;
    slot->height = height;
    return slot;
}

int SdlFonts::Draw(SDL_Renderer* renderer, int x, int y, const char* text, Colour colour, int font)
{
    if (Find(font) == nullptr || text == nullptr || renderer == nullptr) return -1;
    if (*text == '\0') return 0;  // SDL_ttf refuses to render nothing
    CachedText* shown = nullptr;
    for (CachedText& entry : cache_) {
        // Entries are compared by the text's content, so the same words from different buffers
        // share one texture.
        if (entry.texture != nullptr && entry.font == font && entry.colour == colour && entry.text == text) {
            shown = &entry;
            break;
        }
    }
    if (shown == nullptr) shown = Render(renderer, text, colour, font);
    if (shown == nullptr) return -1;
    shown->lastUse = ++uses_;
    const SDL_Rect to{x, y, shown->width, shown->height};
    return SDL_RenderCopy(renderer, shown->texture, nullptr, &to) == 0 ? 0 : -1;
}

void SdlFonts::FreeAll()
{
    configLoad_.Wait();
    for (CachedText& entry : cache_) {
        if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
        // Resetting lastUse to 0 makes the emptied entries the first taken after FreeAll.
        entry = CachedText{};
    }
    for (const Font& font : fonts_) TTF_CloseFont(font.font);
    fonts_.clear();
    uses_ = 0;
    renders_ = 0;
}
