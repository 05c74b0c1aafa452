// What the bench hands the bare-SDL floor: the sprite sheet's pixels, and the
// frames of play as the bench's copy of the game asked them of SDL (per
// frame, the rectangles of the sheet drawn where, and the sounds started and
// stopped), for the floor to play back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Made in the folder by the game's copy when it begins to count its frames of
// play, so that bare SDL, running beside it, counts the same stretch of time.
constexpr const char* kPlayCountingFile = "play.counting";

struct LoggedDraw {
    int fromX, fromY, width, height, toX, toY;
    int blend;
};

struct LoggedSound {
    int sound;  // the kit's handle, which is the file's place in the load order
    int playType;  // 0 stops it
};

struct LoggedFrame {
    std::vector<LoggedDraw> draws;
    std::vector<LoggedSound> sounds;
};

inline bool WritePlayLog(const std::string& path, const std::vector<LoggedFrame>& frames)
{
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) return false;
    for (const LoggedFrame& frame : frames) {
        std::fprintf(out, "frame\n");
        for (const LoggedSound& s : frame.sounds) std::fprintf(out, "sound %d %d\n", s.sound, s.playType);
        for (const LoggedDraw& d : frame.draws)
            std::fprintf(out, "draw %d %d %d %d %d %d %d\n", d.fromX, d.fromY, d.width, d.height, d.toX, d.toY,
                         d.blend);
    }
    return std::fclose(out) == 0;
}

inline std::vector<LoggedFrame> ReadPlayLog(const std::string& path)
{
    std::vector<LoggedFrame> frames;
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (in == nullptr) return frames;
    char word[16];
    while (std::fscanf(in, "%15s", word) == 1) {
        const std::string key = word;
        if (key == "frame") {
            frames.emplace_back();
        } else if (key == "sound" && !frames.empty()) {
            LoggedSound s{};
            if (std::fscanf(in, "%d %d", &s.sound, &s.playType) == 2) frames.back().sounds.push_back(s);
        } else if (key == "draw" && !frames.empty()) {
            LoggedDraw d{};
            if (std::fscanf(in, "%d %d %d %d %d %d %d", &d.fromX, &d.fromY, &d.width, &d.height, &d.toX, &d.toY,
                            &d.blend) == 7)
                frames.back().draws.push_back(d);
        }
    }
    std::fclose(in);
    return frames;
}

// The sheet as the SDL face makes its texture: ARGB, black see-through.
struct SheetPixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};

inline bool WriteSheetPixels(const std::string& path, const SheetPixels& sheet)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const int size[2] = {sheet.width, sheet.height};
    const bool written = std::fwrite(size, sizeof size, 1, out) == 1 &&
                         std::fwrite(sheet.argb.data(), 4, sheet.argb.size(), out) == sheet.argb.size();
    return std::fclose(out) == 0 && written;
}

inline bool ReadSheetPixels(const std::string& path, SheetPixels& sheet)
{
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    int size[2] = {};
    bool read = std::fread(size, sizeof size, 1, in) == 1 && size[0] > 0 && size[1] > 0 && size[0] <= 4096 &&
                size[1] <= 4096;
    if (read) {
        sheet.width = size[0];
        sheet.height = size[1];
        sheet.argb.resize(static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]));
        read = std::fread(sheet.argb.data(), 4, sheet.argb.size(), in) == sheet.argb.size();
    }
    std::fclose(in);
    return read;
}
