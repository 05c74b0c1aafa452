/*
 * Implements every kit operation without a device. Set-up calls are logged as text in calls;
 * draws, texts and sounds are recorded as structs; answers come from the public script fields.
 * ClearScreen empties draws and texts, so after a frame they hold only that frame's drawing.
 * PresentScreen and Sleep move the clock through AdvanceClock. LoadImageFromResource decodes the
 * embedded PNG to learn the sheet's size, which CutSubImage clips against. Random draws take
 * scripted values first, then fall back to the base generator.
 */
#include "headless_kit.h"

#include "png_image.h"
#include "resources.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace {
// Handle 1 is the sheet and cuts are numbered from 2, so handle h is cuts[h - 2].
constexpr int kSheetHandle = 1;
constexpr int kFirstCutHandle = 2;
// The bits of ReadPadState's inputs argument; kKeyboardAndPad1, 0x1001, holds both.
constexpr int kKeyboardInput = 0x1000;
constexpr int kPad1Input = 1;

template <class... Arguments>
std::string CallOf(const char* name, const Arguments&... arguments)
{
    std::ostringstream call;
    call << name << "(";
    [[maybe_unused]] const char* separator = "";
    ((call << separator << arguments, separator = ", "), ...);
    call << ")";
    return call.str();
}
}  // namespace

void HeadlessKit::AdvanceClock(int milliseconds)
{
    // Unsigned, so the sum wraps as the 31-bit clock does instead of overflowing.
    clock = static_cast<std::int32_t>((static_cast<std::uint32_t>(clock) + static_cast<std::uint32_t>(milliseconds)) &
                                      static_cast<std::uint32_t>(kClockMask));
}

void HeadlessKit::ClearRecord()
{
    // Only the record containers are emptied. pumps, presents, waits, randomDraws, seed, cuts and
    // every script field keep their values.
    calls.clear();
    draws.clear();
    texts.clear();
    sounds.clear();
    soundsOpened.clear();
    playbackBuffers.clear();
    padInputs.clear();
    randomRanges.clear();
    sleeps.clear();
    messageBoxes.clear();
}

int HeadlessKit::SetWindowTitle(const char* title)
{
    calls.push_back(CallOf("SetWindowTitle", title));
    return 0;
}

int HeadlessKit::UseIconResource(int iconId)
{
    calls.push_back(CallOf("UseIconResource", iconId));
    return 0;
}

int HeadlessKit::SetScreenMode(int width, int height, int colourBits, int refreshRate)
{
    calls.push_back(CallOf("SetScreenMode", width, height, colourBits, refreshRate));
    return 0;
}

int HeadlessKit::ChangeWindowMode(int windowed)
{
    calls.push_back(CallOf("ChangeWindowMode", windowed));
    return 0;
}

int HeadlessKit::KitInit()
{
    calls.push_back(CallOf("KitInit"));
    return initAnswer;
}

int HeadlessKit::KitEnd()
{
    calls.push_back(CallOf("KitEnd"));
    return 0;
}

int HeadlessKit::PumpMessages()
{
    // The count rises before the hook runs, so inside onPump pumps already counts this pump. With
    // quitAtPump 0, the first pump gives -1.
    const int pump = pumps++;
    if (onPump) onPump(*this);
    return quitAtPump >= 0 && pump >= quitAtPump ? -1 : 0;
}

int HeadlessKit::ShowMouseCursor(int show)
{
    calls.push_back(CallOf("ShowMouseCursor", show));
    return 0;
}

int HeadlessKit::MoveMouseCursor(int x, int y)
{
    calls.push_back(CallOf("MoveMouseCursor", x, y));
    return 0;
}

int HeadlessKit::SelectDrawTarget(int target)
{
    calls.push_back(CallOf("SelectDrawTarget", target));
    return 0;
}

int HeadlessKit::ClearScreen()
{
    // Only this frame's drawing is forgotten; calls and sounds run across frames.
    draws.clear();
    texts.clear();
    return 0;
}

int HeadlessKit::PresentScreen()
{
    ++presents;
    // With msPerPresent 0 the clock stands still unless a test moves it.
    AdvanceClock(msPerPresent);
    return 0;
}

int HeadlessKit::LoadImageFromResource(int resourceId, const char* resourceType)
{
    calls.push_back(CallOf("LoadImageFromResource", resourceId, resourceType));
    if (sheetMissing) return -1;
    const Resource* resource = FindResource(resourceId, resourceType);
    PngImage image;
    // A missing resource or bytes that do not decode as a PNG both give -1, and the earlier sheet
    // size and cuts are kept.
    if (resource == nullptr || !DecodePng(resource->bytes, resource->size, image)) return -1;
    sheetWidth_ = image.width;
    sheetHeight_ = image.height;
    // A new sheet drops the earlier cuts, so their handles no longer index anything.
    cuts.clear();
    return kSheetHandle;
}

int HeadlessKit::CutSubImage(int x, int y, int width, int height, int sheet)
{
    // Only the origin must lie on the sheet; an oversized width or height is narrowed to the
    // sheet's edge rather than refused.
    if (sheet != kSheetHandle || x < 0 || y < 0 || x >= sheetWidth_ || y >= sheetHeight_) return -1;
    cuts.push_back({x, y, std::min(width, sheetWidth_ - x), std::min(height, sheetHeight_ - y)});
    // The first cut gets 2 and the third gets 4.
    return kFirstCutHandle + static_cast<int>(cuts.size()) - 1;
}

int HeadlessKit::DrawImage(int x, int y, int image, int transparent)
{
    draws.push_back({image, x, y, transparent});
    return 0;
}

int HeadlessKit::CreateFontToHandle(const char* face, int size, int thickness, int fontType)
{
    calls.push_back(CallOf("CreateFontToHandle", face, size, thickness, fontType));
    // Fonts are numbered 1, 2, ... in creation order, which is exactly the range IsFont accepts.
    return ++fonts_;
}

int HeadlessKit::MeasureString(const char*, int lengthInBytes, int font)
{
    // The width ignores the text itself: 5 bytes measure 60 pixels.
    return IsFont(font) ? lengthInBytes * kGlyphWidth : -1;
}

int HeadlessKit::DrawStringWithFont(int x, int y, const char* text, Colour colour, int font)
{
    if (!IsFont(font)) return -1;
    texts.push_back({text, x, y, colour, font});
    return 0;
}

int HeadlessKit::LoadSoundMemBase(const char* fileName, int buffers)
{
    soundsOpened.emplace_back(fileName);
    playbackBuffers.push_back(buffers);
    // The name and buffer count are recorded before the failure test, so a failing load still
    // shows in soundsOpened.
    if (failingSounds.count(fileName) != 0) return -1;
    // The handle is this load's 1-based position among all loads, failed ones included, so after
    // one failed load the next handle is 2.
    return static_cast<int>(soundsOpened.size());
}

int HeadlessKit::StartSound(int sound, int playType, int fromStart)
{
    sounds.push_back({SoundCall::Start, sound, playType, fromStart});
    return 0;
}

int HeadlessKit::StopSound(int sound)
{
    sounds.push_back({SoundCall::Stop, sound, 0, 0});
    // Any non-negative handle answers 0, whether or not it was loaded.
    return sound < 0 ? -1 : 0;
}

int HeadlessKit::ReadPadState(int inputs)
{
    padInputs.insert(inputs);
    // With pad 0x10 and joypad 0x4, asking for 0x1001 gives 0x14 and asking for 0x1000 gives only
    // 0x10.
    return ((inputs & kKeyboardInput) != 0 ? pad : 0) | ((inputs & kPad1Input) != 0 ? joypad : 0);
}

int HeadlessKit::IsKeyDown(int scanCode) { return keysDown.count(scanCode) != 0 ? 1 : 0; }

int HeadlessKit::WaitForAnyKey()
{
    ++waits;
    if (onWait) onWait(*this);
    return 0;
}

// Masked again because a test may set clock to any value, negative ones included.
std::int32_t HeadlessKit::GetMilliseconds() { return clock & kClockMask; }

int HeadlessKit::RandomUpTo(int max)
{
    ++randomDraws;
    randomRanges.insert(max);
    if (!randomScript.empty()) {
        const int value = randomScript.front();
        randomScript.pop_front();
        // The value is already popped when this throws, so the next call reads the following
        // script entry.
        if (value < 0 || value > max)
            throw std::out_of_range("scripted draw " + std::to_string(value) + " asked for 0.." + std::to_string(max));
        return value;
    }
    // Once the script is empty, draws come from the face's generator, which SeedRandom seeds.
    return KitFace::RandomUpTo(max);
}

int HeadlessKit::SeedRandom(int newSeed)
{
    seed = newSeed;
    calls.push_back(CallOf("SeedRandom", newSeed));
    // The base call reseeds the generator, so fallback draws repeat for equal seeds.
    return KitFace::SeedRandom(newSeed);
}

void HeadlessKit::Sleep(int milliseconds)
{
    sleeps.push_back(milliseconds);
    // Nothing waits; the sleep only moves the scripted clock on.
    AdvanceClock(milliseconds);
}

void HeadlessKit::MessageBoxA(const char* text, const char* caption)
{
    messageBoxes.emplace_back(text, caption);
    calls.push_back(CallOf("MessageBoxA", text, caption));
}
