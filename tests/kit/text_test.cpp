/*
 * Checks the SDL kit's text calls on a font built from a face this machine lacks, so a fontconfig
 * substitute serves. MeasureString reads only the bytes it is given. DrawStringWithFont renders
 * each distinct text and colour once, then draws from a cache. A missing face falls back with its
 * bold and regular files kept apart.
 */
#include "sdl_kit_fixture.h"

#include "kit/sdl/font_lookup.h"
#include "kit/sdl/sdl_kit_probe.h"

#include <gtest/gtest.h>

namespace {

class SdlTextTest : public SdlKitTest {
protected:
    void SetUp() override
    {
        SdlKitTest::SetUp();
        // The game's own face, which this machine lacks: fontconfig stands in.
        font_ = CreateFontToHandle("メイリオ", 24, 9, 2, -1, -1, 0, -1);
        ASSERT_GT(font_, 0);
    }

    int font_ = -1;
};

TEST_F(SdlTextTest, MeasuresOnlyTheBytesGiven)
{
    const int width = MeasureString("push [S] key", 12, font_, 0);
    EXPECT_GT(width, 0);
    EXPECT_EQ(MeasureString("push [S] key", 12, font_, 0), width);
    // Only the first 12 bytes count, so the longer string measures the same.
    EXPECT_EQ(MeasureString("push [S] key to start", 12, font_, 0), width);
    EXPECT_LT(MeasureString("push [S] key to start", 21, font_, 0), width * 2);
    EXPECT_GT(MeasureString("push [S] key to start", 21, font_, 0), width);
    EXPECT_EQ(MeasureString("push", 400, font_, 0), MeasureString("push", 4, font_, 0));  // stops at the end
    EXPECT_EQ(MeasureString("push", 0, font_, 0), 0);
    // font_ + 1 was never created, so the call is refused with -1.
    EXPECT_EQ(MeasureString("push", 4, font_ + 1, 0), -1);
}

TEST_F(SdlTextTest, EachTextIsRenderedOnceThenDrawnFromTheCache)
{
    const Colour white = PackColor(255, 255, 255);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(ClearScreen(), 0);
        EXPECT_EQ(DrawStringWithFont(10, 10, "push [S] key", white, font_, 0, 0), 0);
        EXPECT_EQ(DrawStringWithFont(10, 40, "SCORE 100", white, font_, 0, 0), 0);
        ASSERT_EQ(PresentScreen(), 0);
    }
    // Three frames of the same two texts give only two renders.
    EXPECT_EQ(ProbeTextRenders(*kit_), 2);
    EXPECT_EQ(DrawStringWithFont(10, 10, "push [S] key", PackColor(255, 0, 0), font_, 0, 0), 0);
    EXPECT_EQ(DrawStringWithFont(10, 40, "SCORE 110", white, font_, 0, 0), 0);
    // A new colour and a new text each need a render of their own.
    EXPECT_EQ(ProbeTextRenders(*kit_), 4);
    EXPECT_EQ(DrawStringWithFont(10, 10, "push", white, font_ + 1, 0, 0), -1);
}

TEST(FontLookup, AMissingFaceFallsBackKeepingTheWeight)
{
    FontFile bold;
    FontFile regular;
    std::string error;
    ASSERT_TRUE(FindFontFile("メイリオ", true, bold, error)) << error;
    ASSERT_TRUE(FindFontFile("メイリオ", false, regular, error)) << error;
    EXPECT_NE(bold.path, regular.path);
}

}  // namespace
