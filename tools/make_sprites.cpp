// Draws the game's sprite sheet and window icon.
//
//   make_sprites [output-folder]      (default: assets)
//
// Writes sprites.png (640x512 RGB; pure black is see-through in game, so
// anything dark that must show is kept just off black) and icon.png
// (32x32 RGBA). The output is the same on every run.

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------- colours

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// kClear doubles as the "no paint" marker: Pen::paint skips any shade that returns it, drawStars
// treats it as empty sky, and drawIcon counts it as transparent. So no picture can deliberately
// paint pure black.
constexpr Rgb kClear{0, 0, 0};  // black: left unpainted

// Rounds to the nearest integer, then clamps into 0..255. For example, 265.2 becomes 255 and -3
// becomes 0. lround returns long, which is why the bounds are long literals.
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Builds a colour from float channels, for values that are computed rather than written out, such
// as a star's level * 0.70f.
Rgb rgb(float r, float g, float b) { return {channel(r), channel(g), channel(b)}; }

// Metal greys, lightest first; slightly blue so they don't look dead.
constexpr Rgb kGrey0{228, 230, 236};
constexpr Rgb kGrey1{182, 184, 194};
constexpr Rgb kGrey2{136, 138, 150};
constexpr Rgb kGrey3{92, 94, 106};
// The darkest grey is still clearly above zero, so dark metal stays visible on the sheet rather
// than turning see-through.
constexpr Rgb kGrey4{54, 55, 64};

// A core in three shades: rim, body, glint.
struct CoreColours {
    // Drawn in this order: rim as the outline, body inside it, and glint as a small highlight on
    // top.
    Rgb rim, body, glint;
};
// The blue core is used for the normal cannon and the icon. The red core is used for the powered
// cannon and the red saucer's centre.
constexpr CoreColours kBlueCore{{24, 46, 140}, {50, 120, 240}, {190, 225, 255}};
constexpr CoreColours kRedCore{{130, 18, 16}, {235, 50, 36}, {255, 200, 170}};

// ---------------------------------------------------------------- images

struct Image {
    // Pixels are stored row-major, width * height entries, so pixel (x, y) is at index y * width +
    // x.
    int width, height;
    std::vector<Rgb> pixels;

    // Rgb's member defaults are zero, so every pixel of a new image starts as kClear.
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {}

    // No bounds check. Pen clips its own writes, but drawShot, drawGlyph and drawStars call at()
    // directly and must keep x in [0, width) and y in [0, height).
    Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Writes 8-bit rows of 3 (RGB) or 4 (RGBA) bytes per pixel. bytes must hold width * height pixels
// in row order. Returns false if the file can't be opened or libpng reports an error.
bool writePng(const std::filesystem::path& path, int width, int height, bool alpha,
              const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return false;
    // With null error handlers, libpng uses its default handling, which longjmps back to the
    // setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns nonzero only when a later libpng call jumps back after an error. Control then
    // resumes here, releases both structs and the file, and reports failure.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Bytes per row: 640 * 3 = 1920 for the sheet, 32 * 4 = 128 for the icon.
    const std::size_t stride = static_cast<std::size_t>(width) * (alpha ? 4 : 3);
    for (int y = 0; y < height; ++y)
        png_write_row(png, bytes.data() + stride * static_cast<std::size_t>(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // fclose's result is returned, so a failed final flush still counts as a failed write.
    return std::fclose(file) == 0;
}

// Flattens the pixels to r, g, b bytes in row order. The 640x512 sheet gives 983040 bytes.
bool writeRgbPng(const std::filesystem::path& path, const Image& img) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(img.pixels.size() * 3);
    for (Rgb c : img.pixels) bytes.insert(bytes.end(), {c.r, c.g, c.b});
    return writePng(path, img.width, img.height, false, bytes);
}

// Small, fixed-seed generator so the sheet never changes between runs.
class XorShift {
public:
    // A zero state would stay zero forever, so a seed of 0 is replaced by 1.
    explicit XorShift(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    // Each call advances the state once. Every later value therefore depends on how many draws
    // came before, and adding or moving a draw shifts everything after it.
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Returns 0..n-1 by taking the modulo, so n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    // Takes the top 24 bits and divides by 2^24, giving a value in [0, 1). Even 0xFFFFFFFF gives
    // 16777215/16777216, just under 1.
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }

private:
    std::uint32_t state_;
};

// ---------------------------------------------------------------- drawing

struct Vec {
    // A point in a picture's own units, before Pen applies scale and shift.
    float x, y;
};

// Paints shapes given in a picture's own coordinates, where one unit is one
// sheet pixel at scale 1. A pixel is painted when its centre lies inside the
// shape, so the same picture can also be drawn finely for the smoothed icon.
class Pen {
public:
    // The picture's (0,0) lands on image pixel (x,y); nothing is painted
    // outside the w x h box there, so a picture can't spill into its neighbours.
    Pen(Image& img, int x, int y, int w, int h, float scale = 1.0f, Vec shift = {0, 0})
        : img_(img), clipX0_(x), clipY0_(y), clipX1_(x + w), clipY1_(y + h),
          originX_(static_cast<float>(x) + shift.x), originY_(static_cast<float>(y) + shift.y),
          scale_(scale) {}

    // The general case: shade(u, v) gives the colour at a point of the box,
    // or kClear to leave it alone.
    void paint(float x0, float y0, float x1, float y1,
               const std::function<Rgb(float, float)>& shade) {
        // Turns the picture-space box into pixel bounds, flooring the start and ceiling the end,
        // then clips to the pen's box. At scale 1 in cell 1 (origin 48), x0 = 2 gives px0 = 50.
        const int px0 = std::max(clipX0_, static_cast<int>(std::floor(originX_ + x0 * scale_)));
        const int py0 = std::max(clipY0_, static_cast<int>(std::floor(originY_ + y0 * scale_)));
        const int px1 = std::min(clipX1_, static_cast<int>(std::ceil(originX_ + x1 * scale_)));
        const int py1 = std::min(clipY1_, static_cast<int>(std::ceil(originY_ + y1 * scale_)));
        for (int py = py0; py < py1; ++py) {
            for (int px = px0; px < px1; ++px) {
                // Maps each pixel's centre back into picture units. This is what lets the icon
                // reuse the same shapes at scale 5.6.
                const float u = (static_cast<float>(px) + 0.5f - originX_) / scale_;
                const float v = (static_cast<float>(py) + 0.5f - originY_) / scale_;
                // The box test is half-open and applied to centres. So rect(5, 24, 38, 1) at scale
                // 1 covers exactly columns 5..42 of row 24: centre 42.5 is below 43, but 43.5 is
                // not.
                if (u < x0 || u >= x1 || v < y0 || v >= y1) continue;
                const Rgb c = shade(u, v);
                // Later paints overwrite earlier ones. That is why each picture is drawn back to
                // front, outline before fill.
                if (c != kClear) img_.at(px, py) = c;
            }
        }
    }

    // The rectangle covers [x, x+w) by [y, y+h). With integer arguments at scale 1 it fills
    // exactly w by h pixels.
    void rect(float x, float y, float w, float h, Rgb c) {
        paint(x, y, x + w, y + h, [c](float, float) { return c; });
    }

    // At scale 1 this fills the single pixel whose corner is (x, y). At larger scales it fills a
    // one-unit square.
    void dot(float x, float y, Rgb c) { rect(x, y, 1, 1, c); }

    // Optionally only the rows between top and bottom: half domes, bands.
    void ellipse(float cx, float cy, float rx, float ry, Rgb c, float top = -1e6f,
                 float bottom = 1e6f) {
        // top and bottom clip only the paint box. ellipse(kMidX, 24, 13, 11, c, -1e6f, 24)
        // therefore fills just rows 13..23, the upper half, since v must stay below 24.
        paint(cx - rx, std::max(cy - ry, top), cx + rx, std::min(cy + ry, bottom),
              [=](float u, float v) {
                  const float du = (u - cx) / rx, dv = (v - cy) / ry;
                  // A point is inside when its normalised squared distance from the centre is at
                  // most 1.
                  return du * du + dv * dv <= 1.0f ? c : kClear;
              });
    }

    // An ellipse whose long axis runs from a to b; halfWidth across it.
    void oval(Vec a, Vec b, float halfWidth, Rgb c) {
        // The centre is the midpoint of a and b, len is half their distance, and (ax, ay) is the
        // unit vector along the long axis. len is used as a divisor.
        const float cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
        const float len = std::hypot(b.x - a.x, b.y - a.y) / 2;
        const float ax = (b.x - a.x) / (2 * len), ay = (b.y - a.y) / (2 * len);
        // A square box of half-side len + halfWidth contains the ellipse at any angle.
        const float reach = len + halfWidth;
        paint(cx - reach, cy - reach, cx + reach, cy + reach, [=](float u, float v) {
            // along and across are the point's coordinates in the rotated frame, each divided by
            // its semi-axis. The same inside test as ellipse() then applies.
            const float along = ((u - cx) * ax + (v - cy) * ay) / len;
            const float across = ((u - cx) * -ay + (v - cy) * ax) / halfWidth;
            return along * along + across * across <= 1.0f ? c : kClear;
        });
    }

    void line(Vec a, Vec b, float width, Rgb c) {
        // The line is a capsule: every point within width/2 of the segment a-b.
        const float r = width / 2;
        const float dx = b.x - a.x, dy = b.y - a.y;
        // The squared length has a floor, so a == b does not divide by zero and instead draws a
        // round dot of the given width.
        const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
        paint(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
              std::max(a.y, b.y) + r, [=](float u, float v) {
                  // t projects the point onto the segment and is clamped to [0, 1]. This gives the
                  // stroke round ends rather than square ones.
                  const float t = std::clamp(((u - a.x) * dx + (v - a.y) * dy) / len2, 0.0f, 1.0f);
                  const float ex = u - (a.x + t * dx), ey = v - (a.y + t * dy);
                  return ex * ex + ey * ey <= r * r ? c : kClear;
              });
    }

    void polygon(std::initializer_list<Vec> points, Rgb c) {
        const std::vector<Vec> p(points);
        // Builds the bounding box of the vertices. With no points the box stays inverted, so
        // nothing is painted.
        float x0 = 1e6f, y0 = 1e6f, x1 = -1e6f, y1 = -1e6f;
        for (Vec q : p) {
            x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
        }
        paint(x0, y0, x1, y1, [&p, c](float u, float v) {
            bool inside = false;
            // Even-odd test. It counts how many edges cross a ray running right from (u, v). j
            // trails i, so the first edge joins the last vertex back to the first. The straddle
            // test excludes horizontal edges, so the division never sees a zero height.
            for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                if ((p[i].y > v) != (p[j].y > v) &&
                    u < (p[j].x - p[i].x) * (v - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                    inside = !inside;
            }
            return inside ? c : kClear;
        });
    }

private:
    // A reference only: the image must outlive the pen.
    Image& img_;
    // The clip box in image pixels, half-open on the right and bottom.
    int clipX0_, clipY0_, clipX1_, clipY1_;
    // originX_ and originY_ are the cell corner plus the shift, in image pixels. scale_ is image
    // pixels per picture unit.
    float originX_, originY_, scale_;
};

// ---------------------------------------------------------------- sheet layout

constexpr int kSheetW = 640, kSheetH = 512;
// The top row holds ten 48x32 cells, using x 0..479 of the 640-pixel width.
constexpr int kCellW = 48, kCellH = 32;
// 24.0. Drawings mirror a feature with kMidX + side * dx, where side is ±1.
constexpr float kMidX = kCellW / 2.0f;  // pictures are symmetric about this line

// Top row, left to right.
enum TopCell { kCannon, kCannonPowered, kInsect1, kInsect2, kDome1, kDome2,
               // Each enumerator is a cell index. kCannon sits at x 0 and kRedSaucer2 (9) at x
               // 432.
               kSaucer1, kSaucer2, kRedSaucer1, kRedSaucer2 };
// The four explosion frames occupy cells 0..3 of the second 32-pixel row, x 0..191.
constexpr int kExplosionY = 32, kExplosionSteps = 4;

// Two 4x20 shots sit just right of the explosions, at x 192..195 and 196..199, rows 32..51.
constexpr int kShotY = 32, kShotW = 4, kShotH = 20;
constexpr int kCannonShotX = 192, kAlienShotX = 196;

constexpr int kTextY = 32, kTextH = 23;
// The ten digit boxes run from x 200 to 410, where the first label starts.
constexpr int kDigitX = 200, kDigitW = 21;
constexpr Rgb kDigitColour{190, 190, 190};
constexpr Rgb kLabelColour{179, 179, 179};
struct Label {
    std::string_view text;
    int x, width;
};
// Each label starts where the previous one ends: 410+43 = 453, 453+31 = 484, 484+43 = 527.
constexpr std::array kLabels{Label{"ST", 410, 43}, Label{"HI", 453, 31}, Label{"SC", 484, 43},
                             Label{"LF", 527, 36}};

// Rows 64..511, the rest of the sheet at full width: 64 + 448 = 512.
constexpr int kStarsY = 64, kStarsH = 448;

constexpr int kIconSize = 32;

// The cell index times 48 gives the cell's left edge. Clipping keeps the picture inside its own
// cell.
Pen cellPen(Image& sheet, int cell) { return Pen(sheet, cell * kCellW, 0, kCellW, kCellH); }

// ---------------------------------------------------------------- cannon

void drawCannon(Pen& pen, const CoreColours& core) {
    // Ground plate: a wide, low wedge with a lit top edge and dark footing.
    pen.polygon({{2, 31}, {46, 31}, {43, 24}, {5, 24}}, kGrey2);
    // A darker band along the bottom of the plate, inside the wedge just drawn.
    pen.polygon({{3, 31}, {45, 31}, {44, 29}, {4, 29}}, kGrey3);
    pen.rect(5, 24, 38, 1, kGrey1);
    pen.rect(3, 30, 42, 1, kGrey4);
    // Rivets at x 8, 14, 20, 26, 32 and 38.
    for (float x = 8; x < 42; x += 6) pen.dot(x, 27, kGrey3);

    // Turret: a dome, shaded from the upper left.
    pen.ellipse(kMidX, 24, 13, 11, kGrey3, -1e6f, 24);
    // Each smaller ellipse shares the row-24 cutoff and overlays the one before it, leaving a
    // one-pixel darker rim around the dome.
    pen.ellipse(kMidX, 24, 12, 10, kGrey2, -1e6f, 24);
    pen.ellipse(kMidX - 2, 22, 8, 7, kGrey1, -1e6f, 24);
    // The highlight is not clipped, but it sits wholly above row 24 anyway.
    pen.ellipse(kMidX - 4, 18, 3, 2, kGrey0);

    // Barrel up the middle so the shot leaves from its mouth.
    pen.rect(20, 11, 8, 3, kGrey3);  // collar
    pen.rect(21, 11, 6, 1, kGrey2);
    // The barrel spans columns 22..25, rows 3..11, with a lit stripe at column 23 and a shaded one
    // at 25.
    pen.rect(22, 3, 4, 9, kGrey2);
    pen.rect(23, 3, 1, 9, kGrey0);
    pen.rect(25, 3, 1, 9, kGrey3);
    pen.rect(21, 1, 6, 2, kGrey3);  // muzzle
    pen.rect(22, 1, 3, 1, kGrey1);

    // Core set into the dome.
    pen.ellipse(kMidX, 19.5f, 5, 3.5f, core.rim);
    pen.ellipse(kMidX, 19.5f, 4, 2.5f, core.body);
    pen.rect(21, 18, 2, 1, core.glint);
}

// ---------------------------------------------------------------- insect

void drawInsect(Pen& pen, bool wingsRaised) {
    // These colours are local, so the insect's greens differ from the dome creature's.
    constexpr Rgb kWingEdge{70, 120, 170}, kWing{140, 190, 225}, kVein{205, 230, 250};
    constexpr Rgb kGreenDark{24, 110, 40}, kGreen{70, 210, 80}, kGreenLight{170, 250, 150};
    constexpr Rgb kRedDark{130, 22, 24}, kRed{230, 54, 46};

    // Wings behind the body, each an outlined oval with a vein down it.
    auto wing = [&](Vec root, Vec tip, float halfWidth) {
        // side +1 keeps the given left-hand coordinates; side -1 reflects them about kMidX. For
        // example, tip x 6 becomes 42.
        for (float side : {-1.0f, 1.0f}) {
            const Vec a{kMidX + side * (root.x - kMidX), root.y};
            const Vec b{kMidX + side * (tip.x - kMidX), tip.y};
            pen.oval(a, b, halfWidth, kWingEdge);
            // The inner oval is inset toward the centre at both ends and made one unit narrower,
            // so the edge colour remains as an outline.
            pen.oval({a.x + side * 0.7f, a.y}, {b.x - side * 0.9f, b.y}, halfWidth - 1, kWing);
            // The vein runs from the root two thirds of the way to the tip.
            pen.line(a, {(a.x + 2 * b.x) / 3, (a.y + 2 * b.y) / 3}, 1, kVein);
        }
    };
    // drawSheet passes frame == 0, so the first insect cell has raised wings.
    if (wingsRaised) {
        wing({22, 14}, {6, 3}, 3.6f);   // fore
        wing({22, 16}, {9, 11}, 2.6f);  // hind
    } else {
        wing({22, 14}, {3, 12}, 4.0f);
        wing({22, 16}, {6, 20}, 2.6f);
    }

    // Legs, tucked under the thorax.
    for (float side : {-1.0f, 1.0f}) {
        const auto x = [side](float dx) { return kMidX + side * dx; };
        pen.line({x(3), 14}, {x(8), 17}, 1, kGreenDark);
        pen.line({x(8), 17}, {x(9), 21}, 1, kGreenDark);
        pen.line({x(3), 16}, {x(7), 22}, 1, kGreenDark);
    }

    // Abdomen in green and red bands, each darker at its rim.
    const auto banded = [](float v, Rgb green, Rgb red) {
        // Bands are 2.5 rows tall, starting at v = 15. For example, v 15..17.5 is green and
        // 17.5..20 is red.
        return static_cast<int>(std::floor((v - 15.0f) / 2.5f)) % 2 == 0 ? green : red;
    };
    // The abdomen is an ellipse centred at (24, 22.5) with radii 6 and 8. Points with d above 0.55
    // form the darker outer ring.
    pen.paint(18, 14, 30, 31, [&](float u, float v) {
        const float du = (u - kMidX) / 6.0f, dv = (v - 22.5f) / 8.0f;
        const float d = du * du + dv * dv;
        if (d > 1.0f) return kClear;
        return d > 0.55f ? banded(v, kGreenDark, kRedDark) : banded(v, kGreen, kRed);
    });

    // Thorax and head.
    pen.ellipse(kMidX, 13.5f, 4.5f, 3, kGreenDark);
    pen.ellipse(kMidX, 13, 3.5f, 2, kGreen);
    pen.ellipse(kMidX, 8, 4.5f, 3.5f, kGreenDark);
    pen.ellipse(kMidX, 7.5f, 3.5f, 2.5f, kGreen);
    pen.rect(22, 6, 2, 1, kGreenLight);

    // Eyes and antennae.
    for (float eye : {20.0f, 26.0f}) {
        // Eyes are 2x2 red blocks at columns 20 and 26, each with a lighter corner pixel.
        pen.rect(eye, 8, 2, 2, kRed);
        pen.dot(eye, 8, Rgb{255, 200, 190});
    }
    for (float side : {-1.0f, 1.0f}) {
        pen.line({kMidX + side * 2, 5}, {kMidX + side * 5, 1.5f}, 1, kGreenDark);
        // A tip pixel in fixed columns 18 and 29, near the end of each antenna.
        pen.dot(side < 0 ? 18 : 29, 1, Rgb{255, 170, 60});
    }
}

// ---------------------------------------------------------------- dome creature

void drawDomeCreature(Pen& pen, bool legsOut) {
    constexpr Rgb kGreenDark{30, 120, 44}, kGreen{80, 205, 80}, kGreenLight{160, 240, 140};
    constexpr Rgb kOrangeDark{190, 84, 10}, kOrange{255, 150, 32}, kOrangeLight{255, 205, 120};

    // Tentacles first so the body overlaps their roots: curled in on one
    // frame, flung out on the other.
    for (float root : {2.5f, 7.0f, 11.5f}) {
        for (float side : {-1.0f, 1.0f}) {
            const auto at = [side](float dx, float y) { return Vec{kMidX + side * dx, y}; };
            const Vec a = at(root, 18);
            // On the legsOut frame, knee and foot move outward. Otherwise the foot curls back in
            // past its root (root - 1.5).
            const Vec b = legsOut ? at(root + 2.0f, 24) : at(root + 0.5f, 24);
            const Vec c = legsOut ? at(root + 3.5f, 29) : at(root - 1.5f, 29);
            pen.line(a, b, 2.2f, kGreenDark);
            pen.line(b, c, 2.0f, kGreenDark);
            // A thin lighter stroke along the upper segment acts as a highlight.
            pen.line(a, {b.x, b.y - 1}, 0.8f, kGreen);
            // For example, legsOut with root 2.5 on the right puts c.x at 30, so the foot pixel
            // lands at column 29.
            pen.dot(std::floor(c.x - 0.5f), 29, kGreenLight);
        }
    }

    // Face under the dome; the eyes glance from side to side.
    pen.ellipse(kMidX, 15, 14, 6, kGreenDark, 14, 1e6f);
    pen.ellipse(kMidX, 15, 13, 5, kGreen, 14, 1e6f);
    for (float eye : {18.0f, 27.0f}) {
        pen.rect(eye, 15, 3, 3, Rgb{240, 240, 230});
        // The pupils move one pixel right on the legsOut frame.
        pen.rect(eye + (legsOut ? 1.0f : 0.0f), 16, 2, 2, Rgb{20, 24, 40});
    }

    // Dome striped like a melon: bands follow its curve.
    pen.paint(9, 0, 39, 15, [&](float u, float v) {
        // The dome is the upper half of an ellipse centred at (24, 15) with radii 15 and 13.
        const float du = (u - kMidX) / 15.0f, dv = (v - 15.0f) / 13.0f;
        const float d = du * du + dv * dv;
        if (d > 1.0f) return kClear;
        // Divides the horizontal offset by the dome's half-width on this row, so stripes narrow
        // toward the top. The 0.01 floor avoids dividing by zero at the apex. At dv = -0.8 the
        // half-width is 15 * 0.6 = 9.
        const float across = (u - kMidX) / (15.0f * std::sqrt(std::max(1.0f - dv * dv, 0.01f)));
        // across lies in [-1, 1], so rounding across * 3 gives stripes -3..3. Stripes -2, 0 and 2
        // are orange, with green between them.
        const bool orange = std::lround(across * 3.0f) % 2 == 0;
        Rgb c = orange ? kOrange : kGreen;
        // The rim (d above 0.78) and the bottom rows are darkened. A region toward the upper left
        // is lightened as a highlight.
        if (d > 0.78f || v > 13.5f) c = orange ? kOrangeDark : kGreenDark;
        else if (du < -0.05f && dv < -0.35f && d < 0.55f) c = orange ? kOrangeLight : kGreenLight;
        return c;
    });
}

// ---------------------------------------------------------------- saucers

void drawSaucer(Pen& pen, bool lightsFlipped) {
    constexpr Rgb kGlassEdge{40, 110, 130}, kGlass{110, 200, 220}, kGlassGlint{220, 250, 255};
    constexpr Rgb kBandDark{20, 110, 40}, kBand{50, 190, 70};
    constexpr Rgb kLit{255, 245, 140}, kUnlit{24, 70, 30};

    // Glass dome.
    pen.ellipse(kMidX, 15, 9, 10, kGlassEdge, -1e6f, 15);
    pen.ellipse(kMidX, 15, 8, 9, kGlass, -1e6f, 15);
    pen.ellipse(kMidX - 3, 10, 2, 2.5f, kGlassGlint);

    // Upper hull, band, lower hull.
    pen.ellipse(kMidX, 19, 22, 7, kGrey3, -1e6f, 19);
    pen.ellipse(kMidX, 19, 21, 6, kGrey1, -1e6f, 19);
    pen.ellipse(kMidX - 4, 18, 14, 3, kGrey0, -1e6f, 16);
    pen.ellipse(kMidX, 19, 22, 7, kBandDark, 17, 21);
    pen.ellipse(kMidX, 19, 22, 6, kBand, 18, 20);
    pen.ellipse(kMidX, 21, 18, 6, kGrey3, 21, 1e6f);
    pen.ellipse(kMidX, 21, 17, 4.5f, kGrey2, 21, 1e6f);
    pen.rect(19, 25, 10, 1, kGrey4);

    // Lights round the band take turns.
    for (int i = 0; i < 10; ++i) {
        // The light at x 4.5 covers columns 4 and 5, because centres 4.5 and 5.5 fall in [4.5,
        // 6.5).
        const float x = 4.0f + 4.0f * static_cast<float>(i) + 0.5f;
        // Even lights are lit on the first frame and odd lights on the second; the != acts as an
        // exclusive or.
        const bool lit = (i % 2 == 0) != lightsFlipped;
        pen.rect(x, 18, 2, 2, lit ? kLit : kUnlit);
    }
}

void drawRedSaucer(Pen& pen, bool pulse) {
    constexpr Rgb kLit{255, 250, 220}, kUnlit{110, 40, 36};

    // Outer rim ring, then the raised hub.
    pen.ellipse(kMidX, 17, 23, 8, kGrey4);
    pen.ellipse(kMidX, 17, 22, 7, kGrey2);
    pen.ellipse(kMidX, 16, 21, 5.5f, kGrey1, -1e6f, 17);
    pen.ellipse(kMidX, 19, 20, 5, kGrey3, 19, 1e6f);
    pen.ellipse(kMidX, 14.5f, 14, 7, kGrey3);
    pen.ellipse(kMidX, 14, 13, 6, kGrey1);
    pen.ellipse(kMidX - 4, 11, 7, 2.5f, kGrey0);

    // Glowing core; its bright heart swells on the second frame.
    pen.ellipse(kMidX, 15, 6.5f, 4.5f, kRedCore.rim);
    pen.ellipse(kMidX, 15, 5.5f, 3.5f, kRedCore.body);
    // On the pulse frame the bright heart grows from 2.5x1.5 to 3.5x2.5, and the glint widens.
    pen.ellipse(kMidX, 15, pulse ? 3.5f : 2.5f, pulse ? 2.5f : 1.5f, Rgb{255, 120, 70});
    pen.ellipse(kMidX, 15, pulse ? 1.5f : 1.0f, 1.0f, kRedCore.glint);

    // Rim lights chase round.
    constexpr int kLights = 8;
    for (int i = 0; i < kLights; ++i) {
        // The angles (i + 0.5)π/8 lie strictly between 0 and π, placing the lights along the lower
        // front edge from left to right. For i = 0, a ≈ 0.196, giving x ≈ 5.36 and y ≈ 20.89, so
        // the 2x1 light starts at (4, 20).
        const float a = std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / kLights;
        const float x = kMidX - 19.0f * std::cos(a), y = 20.5f + 2.0f * std::sin(a);
        // The alternate lights swap on the pulse frame.
        const bool lit = (i % 2 == 0) != pulse;
        pen.rect(std::round(x) - 1, std::round(y) - 1, 2, 1, lit ? kLit : kUnlit);
    }
}

// ---------------------------------------------------------------- explosion

// step 0 is the largest fireball; each later one is smaller and cooler.
void drawExplosion(Image& sheet, int step) {
    // step must be 0..3. 1.22 is the largest value of ragged(): 1 + 0.07 + 0.06 + 0.05 + 0.04.
    // Horizontally, 12 * 1.22 * 1.25 ≈ 18.3 fits within the half-cell of 24.
    constexpr std::array kRadius{12.0f, 9.5f, 7.0f, 4.5f};  // at most 1.22x this out
    const float radius = kRadius[static_cast<std::size_t>(step)];
    // heat is 1.0, 0.85, 0.70 and 0.55 across the steps, and shrinks only the two hottest colour
    // bands.
    const float heat = 1.0f - 0.15f * static_cast<float>(step);
    Pen pen(sheet, step * kCellW, kExplosionY, kCellW, kCellH);
    // Each step gets its own fixed seed, so every frame's outline and sparks differ but never
    // change between runs.
    XorShift rng(0x9e3779b9u + static_cast<std::uint32_t>(step) * 7919u);

    // A ragged outline: a few waves round the edge with fixed phases.
    std::array<float, 4> phase{};
    // Four fixed phases, each in [0, about 2π).
    for (float& p : phase) p = rng.unit() * 6.2832f;
    const float cx = kMidX, cy = kCellH / 2.0f;
    constexpr float kWide = 1.25f;  // the cells are wider than tall; so is the blast
    // Returns a radius multiplier between 0.78 and 1.22, depending on the angle.
    auto ragged = [&](float angle) {
        return 1.0f + 0.07f * std::sin(3 * angle + phase[0]) + 0.06f * std::sin(5 * angle + phase[1]) +
               0.05f * std::sin(7 * angle + phase[2]) + 0.04f * std::sin(11 * angle + phase[3]);
    };

    const std::array<Rgb, 5> kRamp{rgb(255, 255, 235), rgb(255, 230, 90), rgb(255, 145, 25),
                                   rgb(225, 70, 12), rgb(140, 26, 10)};
    // At step 3 the white core reaches only 0.099 of the radius (0.18 * 0.55), not 0.18.
    const std::array<float, 5> kLimit{0.18f * heat, 0.40f * heat, 0.66f, 0.86f, 1.0f};

    pen.paint(0, 0, kCellW, kCellH, [&](float u, float v) {
        // Dividing dx by kWide stretches the ball 1.25 times horizontally.
        const float dx = (u - cx) / kWide, dy = v - cy;
        const float d = std::hypot(dx, dy) / (radius * ragged(std::atan2(dy, dx)));
        // Fixed per-pixel jitter breaks the colour rings up.
        const auto h = static_cast<std::uint32_t>(u * 73.0f) * 2654435761u ^
                       static_cast<std::uint32_t>(v * 91.0f) * 40503u;
        // The jitter falls in [-0.06, 0.06) and comes from the pixel's position rather than rng,
        // so it doesn't disturb the spark sequence.
        const float jitter = static_cast<float>((h >> 7) % 100) / 100.0f * 0.12f - 0.06f;
        const float dj = d + jitter;
        // The cutoff tests d without jitter, so the outline follows the ragged curve exactly. The
        // jitter only moves the boundaries between colours.
        if (d > 1.0f) return kClear;
        for (std::size_t i = 0; i < kRamp.size(); ++i)
            if (dj <= kLimit[i]) return kRamp[i];
        // Reached when jitter pushes dj past 1 inside the ball; such pixels get the darkest
        // colour.
        return kRamp.back();
    });

    // Sparks thrown clear of the ball.
    const int sparks = 14 - 2 * step;
    for (int i = 0; i < sparks; ++i) {
        const float a = rng.unit() * 6.2832f;
        // The distance runs from 1.15 to 1.6 radii, plus one pixel.
        const float r = radius * (1.15f + rng.unit() * 0.45f) + 1.0f;
        const float x = std::floor(cx + r * std::cos(a) * kWide), y = std::floor(cy + r * std::sin(a));
        // Sparks within a pixel of the cell edge are dropped, not moved. Their random draws are
        // already used, so the sequence still holds.
        if (x < 1 || x > kCellW - 2 || y < 1 || y > kCellH - 2) continue;
        pen.dot(x, y, i % 3 == 0 ? rgb(255, 240, 150) : rgb(255, 150, 40));
    }
}

// ---------------------------------------------------------------- shots

void drawShot(Image& sheet, int x, const std::array<Rgb, kShotW>& columns) {
    // Writes directly, without a Pen. Each of the four columns has one colour repeated down all 20
    // rows, 32..51.
    for (int y = kShotY; y < kShotY + kShotH; ++y)
        for (int i = 0; i < kShotW; ++i) sheet.at(x + i, y) = columns[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------- lettering

// A blocky 5x7 face ('#' = ink) scaled up to the 23-pixel line: 3-pixel
// blocks, then thickened a pixel right and down so strokes come out 4 wide.
// The row above the base is taller, giving 3, 8 and 9 the usual larger
// lower bowl.
constexpr int kGlyphColumn = 3;
// The row heights sum to 22; adding the bold pixel gives the 23-pixel line, which the
// static_assert checks.
constexpr std::array kGlyphRows{3, 3, 3, 3, 3, 4, 3};
// Each inked subpixel also paints one pixel right and one down, making a 2x2 stamp.
constexpr int kGlyphBold = 1;
constexpr int kGlyphGap = 3;  // clear pixels between letters
static_assert(std::accumulate(kGlyphRows.begin(), kGlyphRows.end(), 0) + kGlyphBold == kTextH);
using Glyph = std::array<std::string_view, 7>;

// Handles S, T, H, I, C, L, F and the digits. Any other character indexes the digit table by ch -
// '0', so only '0'..'9' are valid there.
const Glyph& glyphFor(char ch) {
    static const Glyph digits[10] = {
        {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},
        {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "#####"},
        {".###.", "#...#", "....#", "..##.", ".#...", "#....", "#####"},
        {".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."},
        {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
        {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
        {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},
        {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
        {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
        {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},
    };
    static const Glyph S{".####", "#....", "#....", ".###.", "....#", "....#", "####."};
    static const Glyph T{"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
    static const Glyph H{"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    static const Glyph I{"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"};
    static const Glyph C{".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."};
    static const Glyph L{"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
    static const Glyph F{"#####", "#....", "#....", "####.", "#....", "#....", "#...."};
    switch (ch) {
        case 'S': return S;
        case 'T': return T;
        case 'H': return H;
        case 'I': return I;
        case 'C': return C;
        case 'L': return L;
        case 'F': return F;
        default: return digits[ch - '0'];
    }
}

// Columns times 3 plus the bold pixel: 5 * 3 + 1 = 16, or 10 for I.
int glyphWidth(const Glyph& g) { return static_cast<int>(g[0].size()) * kGlyphColumn + kGlyphBold; }

// Blank blocks tucked into an ink corner get a diagonal half filled, which
// rounds the outlines and smooths the steps of slanted strokes.
void drawGlyph(Image& sheet, int x, int y, const Glyph& g, Rgb colour) {
    // The column count comes from the first row; every row of a glyph has the same length.
    const int cols = static_cast<int>(g[0].size()), rows = static_cast<int>(g.size());
    auto ink = [&](int r, int c) {
        // Anything outside the grid counts as blank, so edge blocks never round toward the
        // outside.
        return r >= 0 && r < rows && c >= 0 && c < cols &&
               g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#';
    };
    // Decides whether subpixel (i, j) of block (r, c) gets ink, where h is that row's height.
    auto inkAt = [&](int r, int c, int i, int j, int h) {
        if (ink(r, c)) return true;
        for (int dr : {-1, 1}) {
            for (int dc : {-1, 1}) {
                // A blank block qualifies when both its vertical and horizontal neighbours toward
                // one corner are inked and the diagonal block is not.
                if (!ink(r + dr, c) || !ink(r, c + dc) || ink(r + dr, c + dc)) continue;
                // fx and fy measure from the corner shared with the inked neighbours. In a 3x3
                // block, subpixels at (0.5, 0.5) and (1.5, 0.5) score 0.33 and 0.67 and are
                // filled, while (2.5, 0.5) and (1.5, 1.5) score 1.0 and stay blank.
                const float fx = static_cast<float>(dc < 0 ? i : kGlyphColumn - 1 - i) + 0.5f;
                const float fy = static_cast<float>(dr < 0 ? j : h - 1 - j) + 0.5f;
                if (fx / kGlyphColumn + fy / static_cast<float>(h) <= 0.7f) return true;
            }
        }
        return false;
    };
    // The running top is needed because rows differ in height; the sixth row is 4 pixels tall.
    int top = y;
    for (int r = 0; r < rows; ++r) {
        const int h = kGlyphRows[static_cast<std::size_t>(r)];
        for (int c = 0; c < cols; ++c)
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < kGlyphColumn; ++i)
                    if (inkAt(r, c, i, j, h))
                        for (int dy = 0; dy <= kGlyphBold; ++dy)
                            for (int dx = 0; dx <= kGlyphBold; ++dx)
                                sheet.at(x + c * kGlyphColumn + i + dx, top + j + dy) = colour;
        top += h;
    }
}

// Centres the text in the box.
void drawText(Image& sheet, int x, int width, std::string_view text, Rgb colour) {
    // Starting at minus one gap means n glyphs contribute n - 1 gaps. "HI" totals 16 + 3 + 10 =
    // 29, so in its 31-pixel box it starts 1 pixel in. A digit, 16 wide in 21, starts 2 in.
    int total = -kGlyphGap;
    for (char ch : text) total += glyphWidth(glyphFor(ch)) + kGlyphGap;
    int pen = x + (width - total) / 2;
    for (char ch : text) {
        drawGlyph(sheet, pen, kTextY, glyphFor(ch), colour);
        pen += glyphWidth(glyphFor(ch)) + kGlyphGap;
    }
}

// ---------------------------------------------------------------- stars

// Stars never touch the strip's top or bottom row, so it repeats seamlessly.
void drawStars(Image& sheet) {
    XorShift rng(0x5eed1234u);
    // Checks that no painted pixel lies within reach + 1 of (x, y) inside the star strip. This
    // keeps a blank ring around each star, so stars never touch.
    auto free = [&](int x, int y, int reach) {
        for (int j = y - reach - 1; j <= y + reach + 1; ++j)
            for (int i = x - reach - 1; i <= x + reach + 1; ++i)
                if (i >= 0 && i < kSheetW && j >= kStarsY && j < kStarsY + kStarsH &&
                    sheet.at(i, j) != kClear)
                    return false;
        return true;
    };
    auto tint = [&](float level) {
        // Each call uses one draw: 1 in 10 stars is bluish, 1 in 10 yellowish, and the rest near
        // white.
        const int kind = rng.below(10);
        if (kind == 0) return rgb(level * 0.70f, level * 0.80f, level);   // blue
        if (kind == 1) return rgb(level, level * 0.93f, level * 0.62f);   // yellow
        return rgb(level, level, level * 1.04f);
    };

    constexpr int kFaint = 320, kSquare = 10, kCross = 7;
    // Retries until 320 stars are placed. Rejected positions still use up draws.
    for (int placed = 0; placed < kFaint;) {
        // y runs from 65 to 510, never touching row 64 or 511.
        const int x = rng.below(kSheetW), y = kStarsY + 1 + rng.below(kStarsH - 2);
        if (!free(x, y, 0)) continue;
        const float u = rng.unit();
        // Brightness ranges over 48..228, weighted toward dim by u^1.5. For example, u = 0.5 gives
        // about 112.
        sheet.at(x, y) = tint(48.0f + 180.0f * u * std::sqrt(u));
        ++placed;
    }
    for (int placed = 0; placed < kSquare;) {
        // x runs to 638 and y to 509, so the 2x2 block stays within x ≤ 639 and y ≤ 510.
        const int x = rng.below(kSheetW - 1), y = kStarsY + 1 + rng.below(kStarsH - 3);
        if (!free(x, y, 1)) continue;
        const Rgb c = tint(190.0f + 50.0f * rng.unit());
        sheet.at(x, y) = sheet.at(x + 1, y) = sheet.at(x, y + 1) = sheet.at(x + 1, y + 1) = c;
        ++placed;
    }
    for (int placed = 0; placed < kCross;) {
        // The centre runs over x 1..638 and y 66..509, so the arms stay inside the sheet and off
        // the strip's edge rows.
        const int x = 1 + rng.below(kSheetW - 2), y = kStarsY + 2 + rng.below(kStarsH - 4);
        if (!free(x, y, 1)) continue;
        const Rgb arm = tint(120.0f + 40.0f * rng.unit());
        sheet.at(x, y) = rgb(255, 255, 250);
        sheet.at(x - 1, y) = sheet.at(x + 1, y) = sheet.at(x, y - 1) = sheet.at(x, y + 1) = arm;
        ++placed;
    }
}

// ---------------------------------------------------------------- pictures

Image drawSheet() {
    Image sheet(kSheetW, kSheetH);

    Pen cannon = cellPen(sheet, kCannon);
    drawCannon(cannon, kBlueCore);
    Pen powered = cellPen(sheet, kCannonPowered);
    drawCannon(powered, kRedCore);
    // Frame 0 fills the first cell of each pair. The insect's raised wings are on frame 0; the
    // other creatures show their alternate pose on frame 1.
    for (int frame = 0; frame < 2; ++frame) {
        Pen insect = cellPen(sheet, kInsect1 + frame);
        drawInsect(insect, frame == 0);
        Pen dome = cellPen(sheet, kDome1 + frame);
        drawDomeCreature(dome, frame == 1);
        Pen saucer = cellPen(sheet, kSaucer1 + frame);
        drawSaucer(saucer, frame == 1);
        Pen red = cellPen(sheet, kRedSaucer1 + frame);
        drawRedSaucer(red, frame == 1);
    }

    for (int step = 0; step < kExplosionSteps; ++step) drawExplosion(sheet, step);

    // Each shot has brighter centre columns and dimmer outer ones.
    drawShot(sheet, kCannonShotX, {Rgb{0, 192, 192}, Rgb{64, 255, 255}, Rgb{64, 255, 255}, Rgb{0, 192, 192}});
    drawShot(sheet, kAlienShotX, {Rgb{192, 192, 0}, Rgb{255, 255, 64}, Rgb{255, 255, 64}, Rgb{192, 192, 0}});

    for (int d = 0; d < 10; ++d)
        drawText(sheet, kDigitX + d * kDigitW, kDigitW, std::string(1, static_cast<char>('0' + d)),
                 kDigitColour);
    for (const Label& label : kLabels) drawText(sheet, label.x, label.width, label.text, kLabelColour);

    // Stars go last. drawStars looks only at the strip, so they have no effect on the sprite cells
    // above.
    drawStars(sheet);
    return sheet;
}

// The cannon drawn finely and averaged down, so its edges fade into the
// transparent background instead of stair-stepping.
std::vector<std::uint8_t> drawIcon() {
    // 8x8 samples per icon pixel, giving a 256x256 fine image.
    constexpr int kFine = 8;                 // samples per icon pixel, each way
    // 5.6 fine pixels per cannon unit. The plate's 44-unit span (x 2..46) comes to 30.8 icon
    // pixels.
    constexpr float kFit = 0.70f;            // cannon units per icon pixel
    constexpr float kSpanTop = 1, kSpanBottom = 31;  // rows the cannon occupies
    Image fine(kIconSize * kFine, kIconSize * kFine);
    const float scale = kFit * kFine;
    // Centres the cannon. Horizontally, (16 - 24 * 0.7) * 8 = -6.4. Vertically, rows 1..31 centre
    // on 16, giving (16 - 11.2) * 8 = 38.4.
    const Vec shift{(kIconSize / 2.0f - kMidX * kFit) * kFine,
                    (kIconSize / 2.0f - (kSpanTop + kSpanBottom) / 2 * kFit) * kFine};
    // The clip box covers the whole fine image, so only the icon's edges limit the drawing.
    Pen pen(fine, 0, 0, fine.width, fine.height, scale, shift);
    drawCannon(pen, kBlueCore);

    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int j = 0; j < kFine; ++j) {
                for (int i = 0; i < kFine; ++i) {
                    const Rgb c = fine.at(x * kFine + i, y * kFine + j);
                    // Unpainted samples are left out of the colour average but still lower the
                    // alpha.
                    if (c == kClear) continue;
                    r += c.r, g += c.g, b += c.b, ++n;
                }
            }
            // A pixel with no painted samples would divide by zero; with m = 1 it comes out as (0,
            // 0, 0, 0).
            const int m = std::max(n, 1);
            // Alpha is the painted fraction of 64 samples. For example, 32 samples give 127.
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(r / m), static_cast<std::uint8_t>(g / m),
                                       static_cast<std::uint8_t>(b / m),
                                       static_cast<std::uint8_t>(n * 255 / (kFine * kFine))});
        }
    }
    // 32 * 32 * 4 = 4096 RGBA bytes in row order, as writePng expects with alpha set.
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    // The first argument names the output folder; with no argument it is "assets".
    const std::filesystem::path folder = argc > 1 ? argv[1] : "assets";
    std::error_code error;
    // The error_code form doesn't throw. A real failure surfaces when writePng can't open the
    // file.
    std::filesystem::create_directories(folder, error);

    // The sheet is written first. If it fails, the icon isn't attempted and the exit status is 1.
    if (!writeRgbPng(folder / "sprites.png", drawSheet())) {
        std::fprintf(stderr, "make_sprites: can't write %s\n", (folder / "sprites.png").string().c_str());
        return 1;
    }
    if (!writePng(folder / "icon.png", kIconSize, kIconSize, true, drawIcon())) {
        std::fprintf(stderr, "make_sprites: can't write %s\n", (folder / "icon.png").string().c_str());
        return 1;
    }
    return 0;
}
