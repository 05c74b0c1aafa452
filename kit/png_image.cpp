/*
 * Decodes a PNG held in memory into packed 8-bit RGB rows. DecodePng checks the signature, builds
 * libpng's read and info structs and points libpng's reads at a MemoryReader. ReadPng holds the
 * setjmp, converts palette, grey, 16-bit and alpha forms to plain RGB, and reads every row into
 * the image's one buffer. The caller's image is written only when the whole read succeeds.
 */
#include "png_image.h"

#include <png.h>

#include <cstring>

namespace {

struct MemoryReader {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // The test is against what remains, so at never passes size; png_error long-jumps back to
    // ReadPng's setjmp and does not return.
    if (count > reader->size - reader->at) png_error(png, "PNG data ends early");
    std::memcpy(out, reader->bytes + reader->at, count);
    reader->at += count;
}

// Holds the setjmp; the vectors it fills live in the caller's frame, which a
// longjmp from libpng never re-enters.
bool ReadPng(png_structp png, png_infop info, PngImage& image, std::vector<png_bytep>& rows)
{
    // A libpng error in any call below comes back here with a nonzero value, and the whole read
    // gives false.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_read_info(png, info);
    // Together these four steps leave every pixel as three 8-bit bytes: palette and low-bit grey
    // expanded, 16-bit halved, alpha dropped, grey widened to RGB.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);

    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    // If the steps did not give exactly three bytes a pixel, the buffer below would be the wrong
    // size, so the read is refused.
    if (png_get_rowbytes(png, info) != rowBytes) return false;
    image.rgb.resize(rowBytes * static_cast<std::size_t>(image.height));
    rows.resize(static_cast<std::size_t>(image.height));
    // Row y points into the one buffer at y * width * 3.
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = image.rgb.data() + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool DecodePng(const std::uint8_t* bytes, std::size_t size, PngImage& out)
{
    if (bytes == nullptr || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return false;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{bytes, size, 0};
    png_set_read_fn(png, &reader, ReadFromMemory);

    PngImage image;
    std::vector<png_bytep> rows;
    const bool ok = ReadPng(png, info, image, rows);
    // Destroyed after ReadPng has returned, on success and failure alike, so no longjmp can skip
    // it.
    png_destroy_read_struct(&png, &info, nullptr);
    // On failure out keeps whatever it held before.
    if (ok) out = std::move(image);
    return ok;
}
