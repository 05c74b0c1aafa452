// PNG decoding from memory, shared by both kit faces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom
};

// Decodes any PNG (palette, grey, 16-bit, alpha) into 8-bit RGB; false with
// out untouched when the bytes are not a whole, valid PNG.
bool DecodePng(const std::uint8_t* bytes, std::size_t size, PngImage& out);
