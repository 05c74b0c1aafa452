// The whole program's run, CGame::Run on the SDL face, in a forked child with
// SDL's dummy drivers, a few frames long; and the folders such runs play in.
#pragma once

#include "bench/forwarding_kit.h"
#include "game/game.h"
#include "kit/sdl/sdl_kit.h"
#include "kit/sdl/single_instance.h"
#include "tests/kit/child_process.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A child's exit code when the machine refuses what a row needs (a mount).
constexpr int kRowImpossible = 77;

// The SDL face under a caption of this test process's own, so that a game or
// a test running beside it never refuses the start; it closes the window
// after a few frames.
class FewFramesKit final : public ForwardingKit {
public:
    FewFramesKit(KitFace& inner, int frames) : ForwardingKit(inner), frames_(frames) {}
    static std::string Caption() { return "zorblats-fault-test-" + std::to_string(testProcess); }
    static inline const pid_t testProcess = getpid();  // taken before any fork

    int SetWindowTitle(const char*) override { return inner_.SetWindowTitle(Caption().c_str()); }
    int PresentScreen() override
    {
        ++presents_;
        return inner_.PresentScreen();
    }
    int PumpMessages() override { return presents_ >= frames_ ? -1 : inner_.PumpMessages(); }

private:
    int frames_;
    int presents_ = 0;
};

struct RunOutcome {
    int exitCode = -1;  // -1 when the child did not exit by itself
    std::vector<std::string> stderrLines;
};

// Runs prepare (in the child, as root it may set up mounts), then the game in
// folder; after it, report (in the child) may look at what is left.
inline RunOutcome RunGameInChild(const fs::path& folder, const std::function<int()>& prepare = {},
                                 const std::function<void()>& report = {})
{
    const ChildOutcome child = RunInChild([&]() -> int {
        // The same run whether or not the tests have an X server beside them.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (prepare) {
            const int prepared = prepare();
            if (prepared != 0) return prepared;
        }
        if (chdir(folder.c_str()) != 0) return kRowImpossible;
        int status;
        {
            const std::unique_ptr<KitFace> sdl = MakeSdlKit();
            FewFramesKit kit(*sdl, 3);
            UseKit(&kit);
            const auto game = std::make_unique<CGame>();
            status = game->Run();
            UseKit(nullptr);
        }
        // The lock of the user the child runs as, who may not be the test's.
        unlink(SingleInstanceLock::PathFor(FewFramesKit::Caption()).c_str());
        if (report) report();
        return status;
    });
    RunOutcome outcome;
    outcome.exitCode = child.exitCode;
    const std::string& text = child.stderrText;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        outcome.stderrLines.push_back(text.substr(from, end - from));
    if (from < text.size()) outcome.stderrLines.push_back(text.substr(from));
    unlink(SingleInstanceLock::PathFor(FewFramesKit::Caption()).c_str());
    return outcome;
}

inline std::vector<unsigned char> FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A 20-byte record holding value, or only its first `size` bytes, or more.
inline std::vector<unsigned char> Record(std::int32_t value, std::size_t size = 20, unsigned char rest = 0)
{
    std::vector<unsigned char> bytes(std::max<std::size_t>(size, 4), rest);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i));
    bytes.resize(size);
    return bytes;
}

inline fs::path FixtureSound(const char* name) { return fs::path(FIXTURE_SOUNDS) / name; }

// A fresh folder, gone with the object, with room beside it for what a child leaves.
class PlayFolder {
public:
    PlayFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "zorblats-fault-XXXXXX").string();
        base_ = mkdtemp(pattern.data());
        fs::create_directory(path());
    }
    ~PlayFolder()
    {
        std::error_code ignored;
        fs::permissions(path(), fs::perms::owner_all, ignored);
        fs::remove_all(base_, ignored);
    }
    PlayFolder(const PlayFolder&) = delete;
    PlayFolder& operator=(const PlayFolder&) = delete;

    fs::path path() const { return base_ / "play"; }
    // Beside the play folder, for what a child leaves to be read after it.
    fs::path aside() const { return base_; }

    // The six sounds, each a link to the same fixture.
    void LinkSounds(const fs::path& in, const char* fixture = "pcm16.wav") const
    {
        for (int k = 1; k <= 6; ++k) fs::create_symlink(FixtureSound(fixture), in / SoundName(k));
    }
    // Copies instead, for a game played as another user: the tree the links
    // lead into may be closed to others (a home folder of mode 0700, say).
    void CopySounds(const fs::path& in) const
    {
        for (int k = 1; k <= 6; ++k) fs::copy_file(FixtureSound("pcm16.wav"), in / SoundName(k));
    }
    static std::string SoundName(int k) { return "zorblats" + std::to_string(k) + ".dat"; }

private:
    fs::path base_;
};
