#include "kit/kit.h"
#include "kit/kit_face.h"
#include "kit/sdl/sdl_kit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// The pacing sleeps 16 ms minus the frame's time by this clock: a sleep that
// ends before the clock has moved on so far lets the frames run fast.
TEST(SdlClock, ASleepLastsUntilTheClockHasMovedOnSoFar)
{
    const std::unique_ptr<KitFace> kit = MakeSdlKit();
    for (const int milliseconds : {1, 2, 7, 16}) {
        for (int round = 0; round < 5; ++round) {
            const std::int32_t before = kit->GetMilliseconds();
            kit->Sleep(milliseconds);
            EXPECT_GE(kit->GetMilliseconds() - before, milliseconds) << "Sleep(" << milliseconds << ")";
        }
    }
}

}  // namespace
