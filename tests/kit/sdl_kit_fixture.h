// A started SDL face on SDL's dummy video and audio drivers, one per test,
// ended afterwards so that no test sees another's state.
#pragma once

#include "kit/kit.h"
#include "kit/kit_face.h"
#include "kit/sdl/sdl_kit.h"
#include "kit/sdl/single_instance.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

// A caption, and so a lock, of this test process alone: a running game or a
// parallel test run never refuses our start.
inline std::string TestCaption() { return "zorblats-kit-test-" + std::to_string(getpid()); }

class SdlKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        kit_ = MakeSdlKit();
        UseKit(kit_.get());
        SetWindowTitle(TestCaption().c_str());
        ASSERT_EQ(KitInit(), 0);
    }

    void TearDown() override
    {
        KitEnd();
        UseKit(nullptr);
        kit_.reset();
        unlink(SingleInstanceLock::PathFor(TestCaption()).c_str());
    }

    std::unique_ptr<KitFace> kit_;
};
