/*
 * Checks OggStreamIsWhole against the vorbis.ogg fixture, read whole and in cut or lengthened
 * copies. A copy counts as whole only while it still runs to the stream's last page. Trailing
 * bytes after that page are accepted unless they start another page.
 */
#include "kit/sdl/sound_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> VorbisFixture()
{
    std::ifstream in(std::filesystem::path(FIXTURE_SOUNDS) / "vorbis.ogg", std::ios::binary);
    // Reads every byte of the file. A missing fixture gives an empty vector, which the size
    // assertion below then stops on.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// vorbisfile plays what it finds of a cut-short stream and reports no error,
// so the pages are checked first.
TEST(OggPages, OnlyAStreamRunningToItsLastPageIsWhole)
{
    const std::vector<std::uint8_t> whole = VorbisFixture();
    // The cuts below reach up to byte 3424, so this guard keeps every cut inside the file.
    ASSERT_GT(whole.size(), 3500u);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool isWhole;
    };
    // Keeps the first size bytes. size must not exceed whole.size(), which the assertion above
    // ensures for every cut used.
    auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(whole.begin(), whole.begin() + size); };
    auto followed = [&](const std::string& tail) {
        std::vector<std::uint8_t> bytes = whole;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // The explicit length 6 in the last case keeps the embedded NUL, which building the string
    // from the bare literal would stop at. A trailing tag passes, while the start of another page
    // does not.
    const Case cases[] = {
        {"whole", whole, true},
        {"ends after the first page, which does not end the stream", cut(58), false},
        {"ends after the headers", cut(3424), false},
        {"ends inside a page header", cut(40), false},
        {"ends inside the last page", cut(whole.size() - 1), false},
        {"followed by a tag", followed("TAG and more"), true},
        {"followed by the start of another page", followed(std::string("OggS\0\2", 6)), false},
    };
    for (const Case& c : cases) EXPECT_EQ(OggStreamIsWhole(c.bytes.data(), c.bytes.size()), c.isWhole) << c.what;
}

}  // namespace
