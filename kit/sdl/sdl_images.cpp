/*
 * Keeps sprite sheets as textures and images as rectangles on them, named by handles that count
 * from 1. LoadSheet decodes a PNG resource, makes pure black see-through, uploads it as one
 * texture and adds a handle covering the whole sheet. Cut adds a handle for part of any existing
 * handle. Draw copies a handle's rectangle at its own size and changes the sheet's blend mode only
 * when it differs from the last one set. FreeAll destroys every texture and empties both lists, so
 * no handle given out before it names anything after.
 */
#include "kit/sdl/sdl_images.h"

#include "kit/png_image.h"
#include "kit/resources.h"
#include "kit/sdl/problem_report.h"

#include <algorithm>
#include <cstdint>

namespace {
// The game cuts a few hundred sprites; reserved so cutting rarely reallocates.
constexpr std::size_t kImagesReserved = 512;
}  // namespace

SdlImages::SdlImages() { images_.reserve(kImagesReserved); }

int SdlImages::LoadSheet(SDL_Renderer* renderer, int resourceId, const char* resourceType)
{
    if (renderer == nullptr || resourceType == nullptr) return -1;
    const Resource* resource = FindResource(resourceId, resourceType);
    if (resource == nullptr) return -1;
    PngImage png;
    // The size is checked as well, so the pixel count below is never zero or negative.
    if (!DecodePng(resource->bytes, resource->size, png) || png.width <= 0 || png.height <= 0) {
        ReportProblem("the image resource %d \"%s\" is not a readable PNG", resourceId, resourceType);
        return -1;
    }

    // Pure black is the colour key: it becomes see-through, all else opaque.
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height));
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint32_t r = png.rgb[3 * i], g = png.rgb[3 * i + 1], b = png.rgb[3 * i + 2];
        // For example, (0,0,0) becomes 0, fully see-through, while (0,0,1) becomes 0xff000001,
        // opaque and almost black.
        argb[i] = (r | g | b) == 0 ? 0u : 0xff000000u | r << 16 | g << 8 | b;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, png.width, png.height);
    // The pitch is width * 4, since each ARGB8888 pixel takes four bytes.
    if (texture == nullptr || SDL_UpdateTexture(texture, nullptr, argb.data(), png.width * 4) != 0) {
        ReportProblem("cannot make a texture of the image resource %d: %s", resourceId, SDL_GetError());
        if (texture != nullptr) SDL_DestroyTexture(texture);
        return -1;
    }
    // The mode is recorded with the sheet, so Draw can skip the call while the mode is unchanged.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    sheets_.push_back({texture, SDL_BLENDMODE_BLEND});
    // The handle is the list index plus one, so the first load returns 1 and 0 never names an
    // image.
    images_.push_back({static_cast<int>(sheets_.size()) - 1, {0, 0, png.width, png.height}});
    return static_cast<int>(images_.size());
}

const SdlImages::Image* SdlImages::Find(int image) const
{
    // Zero, negative numbers and numbers past the end all give nullptr.
    if (image < 1 || image > static_cast<int>(images_.size())) return nullptr;
    return &images_[static_cast<std::size_t>(image - 1)];
}

int SdlImages::Cut(int x, int y, int width, int height, int source)
{
    // Relative to the source, which may itself be a cut; clipped to it.
    const Image* from = Find(source);
    // The origin must lie inside the source and the size must be positive; the size alone may run
    // past the edge.
    if (from == nullptr || x < 0 || y < 0 || x >= from->rect.w || y >= from->rect.h || width <= 0 || height <= 0)
        return -1;
    // Offset by the source's own position, so the rectangle is absolute on the sheet. Cutting
    // 16x16 at (24,0) from a 32x32 source gives a width of min(16, 32 - 24) = 8.
    const SDL_Rect rect{from->rect.x + x, from->rect.y + y, std::min(width, from->rect.w - x),
                        std::min(height, from->rect.h - y)};
    images_.push_back({from->sheet, rect});
    return static_cast<int>(images_.size());
}

int SdlImages::Draw(SDL_Renderer* renderer, int x, int y, int image, bool transparent)
{
    const Image* found = Find(image);
    if (found == nullptr || renderer == nullptr) return -1;
    // The blend mode belongs to the whole sheet, so every Draw sets the mode it needs before
    // copying.
    Sheet& sheet = sheets_[static_cast<std::size_t>(found->sheet)];
    // Without blending the see-through pixels are copied as the black they were.
    const SDL_BlendMode mode = transparent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (mode != sheet.mode) {
        SDL_SetTextureBlendMode(sheet.texture, mode);
        sheet.mode = mode;
    }
    // The same size as the source rectangle: images are never scaled here.
    const SDL_Rect to{x, y, found->rect.w, found->rect.h};
    return SDL_RenderCopy(renderer, sheet.texture, &found->rect, &to) == 0 ? 0 : -1;
}

void SdlImages::FreeAll()
{
    // SdlKit::Shutdown calls this before it destroys the renderer these textures were made with.
    for (const Sheet& sheet : sheets_) SDL_DestroyTexture(sheet.texture);
    sheets_.clear();
    images_.clear();
}

bool SdlImages::RectOf(int image, SDL_Rect& out) const
{
    const Image* found = Find(image);
    // An unknown handle leaves out unchanged.
    if (found == nullptr) return false;
    out = found->rect;
    return true;
}
