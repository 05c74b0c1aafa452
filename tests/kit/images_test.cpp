/*
 * Tests the SDL kit's image handling: loading the embedded PNG sheet, cutting sub-images from it,
 * and drawing. Setup decodes resource 101 to learn the sheet's true size, loads it as an image,
 * and checks both against each other, so the cut cases are written in terms of that size.
 */
#include "sdl_kit_fixture.h"

#include "kit/png_image.h"
#include "kit/resources.h"
#include "kit/sdl/sdl_kit_probe.h"

#include <gtest/gtest.h>

namespace {

class SdlImagesTest : public SdlKitTest {
protected:
    void SetUp() override
    {
        SdlKitTest::SetUp();
        // The sheet's size as drawn, whatever the art of the day.
        const Resource* resource = FindResource(101, "PNG");
        ASSERT_NE(resource, nullptr);
        PngImage png;
        ASSERT_TRUE(DecodePng(resource->bytes, resource->size, png));
        width_ = png.width;
        height_ = png.height;
        sheet_ = LoadImageFromResource(101, "PNG");
        ASSERT_GT(sheet_, 0);
    }

    int width_ = 0;
    int height_ = 0;
    // Stays -1 until setup has loaded the sheet.
    int sheet_ = -1;
};

TEST_F(SdlImagesTest, OnlyTheEmbeddedSheetLoads)
{
    ProbedRect whole{};
    ASSERT_TRUE(ProbeImageRect(*kit_, sheet_, whole));
    EXPECT_EQ(whole.width, width_);
    EXPECT_EQ(whole.height, height_);
    // Only id 101 of type PNG loads; a different id or type returns -1.
    EXPECT_EQ(LoadImageFromResource(102, "PNG"), -1);
    EXPECT_EQ(LoadImageFromResource(101, "BMP"), -1);
}

TEST_F(SdlImagesTest, CutsAreClippedToTheSheetAndRefusedOutsideIt)
{
    struct Case {
        int x, y, width, height;
        bool made;
        ProbedRect rect;
    };
    const int w = width_;
    const int h = height_;
    // A cut that runs past the right or bottom edge is shrunk to fit: starting at w - 10, h - 5
    // with 32x16 gives 10x5. An origin outside the sheet or a zero width gives -1.
    const Case cases[] = {
        {0, 0, 32, 16, true, {0, 0, 32, 16}},
        {w - 10, h - 5, 32, 16, true, {w - 10, h - 5, 10, 5}},
        {w - 1, 0, 1, h + 100, true, {w - 1, 0, 1, h}},
        {-1, 0, 8, 8, false, {}},
        {0, -1, 8, 8, false, {}},
        {w, 0, 8, 8, false, {}},
        {0, h, 8, 8, false, {}},
        {0, 0, 0, 8, false, {}},
    };
    for (const Case& c : cases) {
        const int image = CutSubImage(c.x, c.y, c.width, c.height, sheet_);
        EXPECT_EQ(image > 0, c.made) << c.x << "," << c.y << " " << c.width << "x" << c.height;
        ProbedRect rect{};
        if (c.made && ProbeImageRect(*kit_, image, rect)) {
            EXPECT_EQ(rect.x, c.rect.x);
            EXPECT_EQ(rect.y, c.rect.y);
            EXPECT_EQ(rect.width, c.rect.width) << c.x << "," << c.y;
            EXPECT_EQ(rect.height, c.rect.height) << c.x << "," << c.y;
        }
        if (!c.made) {
            EXPECT_EQ(image, -1);
        }
    }
    // Cuts from an invalid handle or from one never issued are refused.
    EXPECT_EQ(CutSubImage(0, 0, 8, 8, -1), -1);
    EXPECT_EQ(CutSubImage(0, 0, 8, 8, sheet_ + 1000), -1);
}

TEST_F(SdlImagesTest, OnlyImagesDraw)
{
    const int sprite = CutSubImage(32, 0, 32, 16, sheet_);
    ASSERT_GT(sprite, 0);
    ASSERT_EQ(SelectDrawTarget(kBackScreen), 0);
    // Only kBackScreen is accepted as a draw target.
    EXPECT_EQ(SelectDrawTarget(0), -1);
    ASSERT_EQ(ClearScreen(), 0);
    EXPECT_EQ(DrawImage(-10, 440, sprite, 1), 0);  // partly off the screen
    EXPECT_EQ(DrawImage(0, 0, sheet_, 0), 0);
    // The handles -1 and 0, and one never issued, cannot be drawn.
    for (const int unknown : {-1, 0, sprite + 1}) EXPECT_EQ(DrawImage(0, 0, unknown, 1), -1) << unknown;
    EXPECT_EQ(PresentScreen(), 0);
}

}  // namespace
