// The application frame: start-up, the paced main loop, shut-down, and the
// rule by which the game changes state.
#pragma once

#include <cstdint>

constexpr std::int32_t kStateTitle = 0;
constexpr std::int32_t kStatePlay = 1;
constexpr std::int32_t kStateStageClear = 2;
constexpr std::int32_t kStateMiss = 3;

// The clock's reading at the end of the last pass, after its sleep.
extern std::int32_t lastFrameTime;

// How long a pass sleeps, from the clock at the last pass's end and now: it
// tops each pass up to 16 ms, and never waits longer, even across a wrap.
std::int32_t PacingWait(std::int32_t lastEnd, std::int32_t now);

class CFrame {
public:
    // The whole life of the window: start the kit, load, loop until quit, save.
    // Gives the process's exit status: 1 when the game could not start or save.
    int Run();
    // One pass of the main loop after its quit tests: the current state's frame, presented and paced.
    void RunFrame();
    // Takes effect from the next frame; the same state again changes nothing.
    void ChangeState(std::int32_t next);

    std::int32_t state;
    std::int32_t stateTime;  // the clock when the state was entered
    int fontMedium;

protected:
    CFrame() = default;
    ~CFrame() = default;

    // Load and Save throw -1 on failure.
    virtual void Load() = 0;
    virtual void Save() = 0;
    virtual void Prepare() = 0;
    virtual void PlayMusic() = 0;
    virtual void UpdateTitle() = 0;
    virtual void UpdatePlay() = 0;
    virtual void UpdateStageClear() = 0;
    virtual void UpdateMiss() = 0;

private:
    void RunFrames();
};
