// The kit's free operations, each forwarded to the installed face.
#include "kit_face.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The one face every forwarded operation reaches; UseKit sets it.
KitFace* installed = nullptr;

KitFace& face()
{
    // Any kit operation made with no face installed ends the program with a message on stderr.
    if (installed == nullptr) {
        std::fputs("zorblats: a kit operation was called before a kit face was installed\n", stderr);
        std::abort();
    }
    return *installed;
}

}  // namespace

// Only the pointer is stored; nothing here copies or deletes the face, so it must stay alive while
// installed.
void UseKit(KitFace* kitFace) { installed = kitFace; }

int KitFace::SeedRandom(int seed)
{
    // Seeding restarts the sequence, so equal seeds give equal later draws.
    generator_.seed(static_cast<std::uint32_t>(seed));
    return 0;
}

int KitFace::RandomUpTo(int max)
{
    // A negative max gives 0 without a draw, so the generator does not advance.
    if (max < 0) return 0;
    // One draw, scaled to 0..max by multiplying: no modulo bias worth a second draw.
    const std::uint64_t draw = generator_();
    // The 32-bit draw times max + 1, shifted down 32 bits, lands in 0..max. For max 9, a draw of
    // 2^31 gives 10 * 2^31 >> 32 = 5. The product stays below 2^63, since max + 1 is at most 2^31.
    return static_cast<int>((draw * (static_cast<std::uint64_t>(max) + 1)) >> 32);
}

int SetWindowTitle(const char* title) { return face().SetWindowTitle(title); }
int UseIconResource(int iconId) { return face().UseIconResource(iconId); }
int SetScreenMode(int width, int height, int colourBits, int refreshRate)
{
    return face().SetScreenMode(width, height, colourBits, refreshRate);
}
int ChangeWindowMode(int windowed) { return face().ChangeWindowMode(windowed); }
int KitInit() { return face().KitInit(); }
int KitEnd() { return face().KitEnd(); }
int PumpMessages() { return face().PumpMessages(); }

int ShowMouseCursor(int show) { return face().ShowMouseCursor(show); }
int MoveMouseCursor(int x, int y) { return face().MoveMouseCursor(x, y); }

int SelectDrawTarget(int target) { return face().SelectDrawTarget(target); }
int ClearScreen() { return face().ClearScreen(); }
int PresentScreen() { return face().PresentScreen(); }

// Colours are packed as 0x00RRGGBB, the 32-bit screen's own order; it needs no started kit.
Colour PackColor(int red, int green, int blue)
{
    // Each channel is clamped to 0..255, so 300 packs as 255 and -4 as 0, and no value spills into
    // its neighbour. PackColor(255, 128, 0) is 0xFF8000.
    auto channel = [](int v) { return static_cast<Colour>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
}

int LoadImageFromResource(int resourceId, const char* resourceType)
{
    return face().LoadImageFromResource(resourceId, resourceType);
}
int CutSubImage(int x, int y, int width, int height, int sheet)
{
    return face().CutSubImage(x, y, width, height, sheet);
}
int DrawImage(int x, int y, int image, int transparent) { return face().DrawImage(x, y, image, transparent); }

// Only face, size, thickness and type reach the face; the other four arguments are accepted and
// dropped.
int CreateFontToHandle(const char* fontFace, int size, int thickness, int fontType, int /*charset*/,
                       int /*edgeSize*/, int /*italic*/, int /*handle*/)
{
    return face().CreateFontToHandle(fontFace, size, thickness, fontType);
}
int MeasureString(const char* text, int lengthInBytes, int font, int /*vertical*/)
{
    return face().MeasureString(text, lengthInBytes, font);
}
// The edge colour and the vertical flag are dropped; the face draws plain text.
int DrawStringWithFont(int x, int y, const char* text, Colour colour, int font, Colour /*edgeColour*/,
                       int /*vertical*/)
{
    return face().DrawStringWithFont(x, y, text, colour, font);
}

// The third argument is dropped.
int LoadSoundMemBase(const char* fileName, int playbackBuffers, int /*unused*/)
{
    return face().LoadSoundMemBase(fileName, playbackBuffers);
}
int StartSound(int sound, int playType, int fromStart) { return face().StartSound(sound, playType, fromStart); }
int StopSound(int sound) { return face().StopSound(sound); }

int ReadPadState(int inputs) { return face().ReadPadState(inputs); }
int IsKeyDown(int scanCode) { return face().IsKeyDown(scanCode); }
int WaitForAnyKey() { return face().WaitForAnyKey(); }

std::int32_t GetMilliseconds() { return face().GetMilliseconds(); }
int SeedRandom(int seed) { return face().SeedRandom(seed); }
int RandomUpTo(int max) { return face().RandomUpTo(max); }

// Sleep and the message box also go through the face, so the headless double can record them.
void Sleep(int milliseconds) { face().Sleep(milliseconds); }
void MessageBoxA(const char* text, const char* caption) { face().MessageBoxA(text, caption); }
