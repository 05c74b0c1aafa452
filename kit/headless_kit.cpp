#include "headless_kit.h"

#include "png_image.h"
#include "resources.h"

#include <algorithm>

namespace {
constexpr int kSheetHandle = 1;
constexpr int kFirstCutHandle = 2;
}  // namespace

void HeadlessKit::AdvanceClock(int milliseconds)
{
    // Unsigned, so the sum wraps as the 31-bit clock does instead of overflowing.
    clock = static_cast<std::int32_t>((static_cast<std::uint32_t>(clock) + static_cast<std::uint32_t>(milliseconds)) &
                                      static_cast<std::uint32_t>(kClockMask));
}

void HeadlessKit::ClearRecord()
{
    calls.clear();
    draws.clear();
    texts.clear();
    sounds.clear();
    soundsOpened.clear();
    sleeps.clear();
    messageBoxes.clear();
}

int HeadlessKit::SetWindowTitle(const char* title)
{
    windowTitle = title;
    calls.emplace_back("SetWindowTitle");
    return 0;
}

int HeadlessKit::UseIconResource(int)
{
    calls.emplace_back("UseIconResource");
    return 0;
}

int HeadlessKit::SetScreenMode(int, int, int, int)
{
    calls.emplace_back("SetScreenMode");
    return 0;
}

int HeadlessKit::ChangeWindowMode(int)
{
    calls.emplace_back("ChangeWindowMode");
    return 0;
}

int HeadlessKit::KitInit()
{
    calls.emplace_back("KitInit");
    return initAnswer;
}

int HeadlessKit::KitEnd()
{
    calls.emplace_back("KitEnd");
    return 0;
}

int HeadlessKit::PumpMessages()
{
    const int pump = pumps++;
    if (onPump) onPump(*this);
    return quitAtPump >= 0 && pump >= quitAtPump ? -1 : 0;
}

int HeadlessKit::ShowMouseCursor(int)
{
    calls.emplace_back("ShowMouseCursor");
    return 0;
}

int HeadlessKit::MoveMouseCursor(int, int)
{
    calls.emplace_back("MoveMouseCursor");
    return 0;
}

int HeadlessKit::SelectDrawTarget(int)
{
    calls.emplace_back("SelectDrawTarget");
    return 0;
}

int HeadlessKit::ClearScreen()
{
    draws.clear();
    texts.clear();
    return 0;
}

int HeadlessKit::PresentScreen()
{
    ++presents;
    AdvanceClock(msPerPresent);
    return 0;
}

int HeadlessKit::LoadImageFromResource(int resourceId, const char* resourceType)
{
    calls.emplace_back("LoadImageFromResource");
    if (sheetMissing) return -1;
    const Resource* resource = FindResource(resourceId, resourceType);
    PngImage image;
    if (resource == nullptr || !DecodePng(resource->bytes, resource->size, image)) return -1;
    sheetWidth_ = image.width;
    sheetHeight_ = image.height;
    cuts.clear();
    return kSheetHandle;
}

int HeadlessKit::CutSubImage(int x, int y, int width, int height, int sheet)
{
    if (sheet != kSheetHandle || x < 0 || y < 0 || x >= sheetWidth_ || y >= sheetHeight_) return -1;
    cuts.push_back({x, y, std::min(width, sheetWidth_ - x), std::min(height, sheetHeight_ - y)});
    return kFirstCutHandle + static_cast<int>(cuts.size()) - 1;
}

int HeadlessKit::DrawImage(int x, int y, int image, int)
{
    draws.push_back({image, x, y});
    return 0;
}

int HeadlessKit::CreateFontToHandle(const char*, int, int, int)
{
    calls.emplace_back("CreateFontToHandle");
    return ++fonts_;
}

int HeadlessKit::MeasureString(const char*, int lengthInBytes, int) { return lengthInBytes * kGlyphWidth; }

int HeadlessKit::DrawStringWithFont(int x, int y, const char* text, Colour colour, int)
{
    texts.push_back({text, x, y, colour});
    return 0;
}

int HeadlessKit::LoadSoundMemBase(const char* fileName, int)
{
    soundsOpened.emplace_back(fileName);
    if (failingSounds.count(fileName) != 0) return -1;
    return static_cast<int>(soundsOpened.size());
}

int HeadlessKit::StartSound(int sound, int playType, int)
{
    sounds.push_back({SoundCall::Start, sound, playType});
    return 0;
}

int HeadlessKit::StopSound(int sound)
{
    sounds.push_back({SoundCall::Stop, sound, 0});
    return sound < 0 ? -1 : 0;
}

int HeadlessKit::ReadPadState(int) { return pad; }

int HeadlessKit::IsKeyDown(int scanCode) { return keysDown.count(scanCode) != 0 ? 1 : 0; }

int HeadlessKit::WaitForAnyKey()
{
    ++waits;
    if (onWait) onWait(*this);
    return 0;
}

std::int32_t HeadlessKit::GetMilliseconds() { return clock & kClockMask; }

int HeadlessKit::RandomUpTo(int max)
{
    ++randomDraws;
    if (!randomScript.empty()) {
        const int value = randomScript.front();
        randomScript.pop_front();
        return value;
    }
    return KitFace::RandomUpTo(max);
}

int HeadlessKit::SeedRandom(int newSeed)
{
    seed = newSeed;
    calls.emplace_back("SeedRandom");
    return KitFace::SeedRandom(newSeed);
}

void HeadlessKit::Sleep(int milliseconds)
{
    sleeps.push_back(milliseconds);
    AdvanceClock(milliseconds);
}

void HeadlessKit::MessageBoxA(const char* text, const char* caption)
{
    messageBoxes.emplace_back(text, caption);
    calls.emplace_back("MessageBoxA");
}
