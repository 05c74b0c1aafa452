/*
 * Checks how a start of the SDL kit refuses. DriverShowsWindows decides, from a video driver's
 * name and whether the user named it, if windows can appear. A start with no display must print
 * exactly one line that begins with the program's prefix and mentions the display. A second copy,
 * meeting a lock this test holds, must exit without printing.
 */
#include "child_process.h"
#include "sdl_kit_fixture.h"

#include "kit/sdl/display_check.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(DisplayCheck, OnlyADriverNamedByTheUserMayDrawNowhere)
{
    struct Case {
        const char* driver;
        bool named;
        bool shows;
    };
    // Drivers that draw nowhere count only when the user named them. No driver at all never shows
    // windows, named or not.
    const Case cases[] = {
        {"x11", false, true},        {"wayland", false, true},  {"KMSDRM", false, true},
        {"offscreen", false, false}, {"dummy", false, false},   {"evdev", false, false},
        {"dummy", true, true},       {"offscreen", true, true}, {nullptr, false, false},
        {nullptr, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriverShowsWindows(c.driver, c.named), c.shows)
            << (c.driver != nullptr ? c.driver : "none") << (c.named ? " named" : " chosen by SDL");
}

// The caption, and so the lock, is the test process's, not the child's own.
int StartInChild(const std::string& caption)
{
    auto kit = MakeSdlKit();
    UseKit(kit.get());
    SetWindowTitle(caption.c_str());
    // Turns KitInit's -1 into exit code 0 and any other result into 1, so the tests read 0 as a
    // refused start.
    return KitInit() == -1 ? 0 : 1;
}

TEST(StartRefusal, WithoutADisplayOneLineSaysSo)
{
    // As root on a machine with a graphics card, SDL's KMSDRM driver is a real display.
    if (access("/dev/dri", F_OK) == 0) GTEST_SKIP() << "a KMS display may answer here";
    const std::string caption = TestCaption();
    const ChildOutcome outcome = RunInChild([&caption] {
        // Without SDL_VIDEODRIVER, DISPLAY or WAYLAND_DISPLAY, SDL has no display to pick. Audio
        // stays on the dummy driver, so it cannot be what fails.
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return StartInChild(caption);
    });
    // The child started under this process's caption, so the lock file for that caption is removed
    // here.
    unlink(SingleInstanceLock::PathFor(TestCaption()).c_str());
    EXPECT_EQ(outcome.exitCode, 0) << "the start did not fail";
    EXPECT_EQ(std::count(outcome.stderrText.begin(), outcome.stderrText.end(), '\n'), 1) << outcome.stderrText;
    EXPECT_EQ(outcome.stderrText.rfind("zorblats: ", 0), 0u) << outcome.stderrText;
    EXPECT_NE(outcome.stderrText.find("display"), std::string::npos) << outcome.stderrText;
}

TEST(StartRefusal, ASecondCopyLeavesSilently)
{
    // The test process holds the lock under the caption the child will use, so the child meets a
    // running copy.
    SingleInstanceLock running;
    std::string error;
    ASSERT_EQ(running.Acquire(TestCaption(), error), SingleInstanceLock::Outcome::Acquired) << error;
    const std::string caption = TestCaption();
    const ChildOutcome outcome = RunInChild([&caption] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return StartInChild(caption);
    });
    running.Release();
    unlink(SingleInstanceLock::PathFor(TestCaption()).c_str());
    EXPECT_EQ(outcome.exitCode, 0) << "the second copy started";
    EXPECT_EQ(outcome.stderrText, "");
}

}  // namespace
