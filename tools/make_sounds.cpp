// make_sounds FOLDER: synthesizes the game's six sounds into FOLDER.
// A file that is already there is kept as it is: a player may have put their
// own sound in its place. Output is the same on every run.
#include <vorbis/vorbisenc.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// What went wrong, in words; main puts the file's name in front.
struct Failure {
    std::string what;
};

Failure SystemFailure(const char* doing, int error)
{
    return Failure{std::string(doing) + ": " + std::strerror(error)};
}

// ---------------------------------------------------------------------------
// A tiny synth: oscillators, an envelope, and tracks that notes mix into.

constexpr double kTwoPi = 6.283185307179586;
constexpr int kMusicRate = 44100;
constexpr int kEffectRate = 22050;

double NoteHz(double midiNote)
{
    return 440.0 * std::exp2((midiNote - 69.0) / 12.0);
}

// xorshift32: the noise must come out the same on every run and machine.
class Rng {
public:
    double Uniform()  // in [-1, 1)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_ = 0x2545F491u;
};

// Smooths the jump of a naive pulse; without it high notes alias audibly.
double PolyBlep(double phase, double step)
{
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Oscillators take the phase in cycles, [0, 1).
double Pulse(double phase, double duty, double step)
{
    double falling = phase - duty;
    if (falling < 0.0) falling += 1.0;
    return (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(falling, step);
}

double Triangle(double phase)
{
    return 1.0 - 4.0 * std::abs(phase - 0.5);
}

double Sine(double phase)
{
    return std::sin(kTwoPi * phase);
}

double Ramp(double t, double length)  // 0 to 1 over length, then 1
{
    return t >= length ? 1.0 : t / length;
}

double FadeOut(double t, double end, double length)  // 1, then to 0 at end
{
    return std::clamp((end - t) / length, 0.0, 1.0);
}

// Attack to full, decay towards the sustain level while held, then release.
struct Envelope {
    double attack;
    double decay;  // time constant
    double sustain;
    double release;

    double At(double t, double held) const
    {
        double level = t < attack ? t / attack
                                  : sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
        if (t > held) level *= std::max(0.0, 1.0 - (t - held) / release);
        return level;
    }
};

enum class Wave { Pulse, Triangle, Sine };

struct Voice {
    Wave wave;
    double duty;  // pulse only
    Envelope envelope;
    double vibrato = 0.0;  // depth as a fraction of the pitch, eases in
};

// Mono samples. A looping track wraps what runs past its end round to its
// start, so the tails of the last notes sound over the first ones.
class Track {
public:
    Track(int rate, double seconds, bool loops)
        : rate_(rate),
          loops_(loops),
          samples_(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f)
    {
    }

    int Rate() const { return rate_; }
    const std::vector<float>& Samples() const { return samples_; }

    // Mixes in source(t), t in seconds from start, for the given length.
    template <typename Source>
    void Add(double start, double seconds, Source&& source)
    {
        const std::size_t first = static_cast<std::size_t>(std::lround(start * rate_));
        const std::size_t count = static_cast<std::size_t>(std::lround(seconds * rate_));
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t at = first + i;
            if (at >= samples_.size()) {
                if (!loops_) break;
                at %= samples_.size();
            }
            samples_[at] += static_cast<float>(source(static_cast<double>(i) / rate_));
        }
    }

    void Normalize(double peak)
    {
        float loudest = 0.0f;
        for (float s : samples_) loudest = std::max(loudest, std::abs(s));
        if (loudest == 0.0f) return;
        const float gain = static_cast<float>(peak) / loudest;
        for (float& s : samples_) s *= gain;
    }

private:
    int rate_;
    bool loops_;
    std::vector<float> samples_;
};

void Note(Track& track, double start, double held, double midiNote, const Voice& voice,
          double gain)
{
    const double hz = NoteHz(midiNote);
    const double rate = track.Rate();
    track.Add(start, held + voice.envelope.release, [=, phase = 0.0](double t) mutable {
        const double wobble = voice.vibrato * Ramp(t, 0.3) * std::sin(kTwoPi * 5.5 * t);
        const double step = hz * (1.0 + wobble) / rate;
        double wave = 0.0;
        switch (voice.wave) {
            case Wave::Pulse: wave = Pulse(phase, voice.duty, step); break;
            case Wave::Triangle: wave = Triangle(phase); break;
            case Wave::Sine: wave = Sine(phase); break;
        }
        phase += step;
        phase -= std::floor(phase);
        return gain * voice.envelope.At(t, held) * wave;
    });
}

// Drums. Noise comes from the composition's own Rng.

void Kick(Track& track, double start, double gain)
{
    const double rate = track.Rate();
    track.Add(start, 0.25, [=, phase = 0.0](double t) mutable {
        const double hz = 45.0 + 90.0 * std::exp(-t / 0.03);
        phase += hz / rate;
        return gain * Ramp(t, 0.002) * std::exp(-t / 0.07) * FadeOut(t, 0.25, 0.02) * Sine(phase);
    });
}

void Hat(Track& track, Rng& rng, double start, double gain)
{
    // The difference of successive noise samples keeps only the hiss.
    track.Add(start, 0.08, [&rng, gain, last = 0.0](double t) mutable {
        const double noise = rng.Uniform();
        const double hiss = 0.5 * (noise - last);
        last = noise;
        return gain * Ramp(t, 0.001) * std::exp(-t / 0.018) * FadeOut(t, 0.08, 0.01) * hiss;
    });
}

void Snare(Track& track, Rng& rng, double start, double gain)
{
    const double rate = track.Rate();
    track.Add(start, 0.2, [&rng, gain, rate, phase = 0.0](double t) mutable {
        phase += 190.0 / rate;
        const double body = 0.5 * Triangle(phase - std::floor(phase)) * std::exp(-t / 0.03);
        const double rattle = rng.Uniform() * std::exp(-t / 0.05);
        return gain * Ramp(t, 0.002) * FadeOut(t, 0.2, 0.02) * (body + rattle);
    });
}

void Crash(Track& track, Rng& rng, double start, double seconds, double gain)
{
    track.Add(start, seconds, [&rng, gain, seconds, last = 0.0](double t) mutable {
        const double noise = rng.Uniform();
        const double hiss = 0.6 * (noise - last);
        last = noise;
        return gain * Ramp(t, 0.003) * std::exp(-t / (0.3 * seconds)) * FadeOut(t, seconds, 0.05) *
               hiss;
    });
}

// ---------------------------------------------------------------------------
// The compositions. Both tunes are in A minor at 150 bpm, on a grid of
// sixteenths, so the intro leads naturally into the play music.

constexpr double kSixteenth = 0.1;  // seconds at 150 bpm
constexpr double kBar = 16 * kSixteenth;

struct Chord {
    int bass;                 // midi note, octave 2
    std::array<int, 4> arp;  // root, third, fifth, octave, around middle C
};

constexpr Chord kAm{45, {57, 60, 64, 69}};
constexpr Chord kF{41, {53, 57, 60, 65}};
constexpr Chord kC{48, {60, 64, 67, 72}};
constexpr Chord kG{43, {55, 59, 62, 67}};
constexpr Chord kDm{38, {62, 65, 69, 74}};
constexpr Chord kE{40, {52, 56, 59, 64}};

const Voice kBass{Wave::Triangle, 0.0, {0.004, 0.25, 0.7, 0.03}};
const Voice kArp{Wave::Pulse, 0.25, {0.003, 0.05, 0.5, 0.025}};
const Voice kLead{Wave::Pulse, 0.5, {0.015, 0.2, 0.65, 0.08}, 0.006};

struct MelodyNote {
    int step;    // sixteenths into the bar
    int length;  // in sixteenths
    int note;    // midi
};

void Melody(Track& track, double barStart, std::initializer_list<MelodyNote> notes,
            const Voice& voice, double gain)
{
    for (const MelodyNote& n : notes) {
        Note(track, barStart + n.step * kSixteenth, n.length * kSixteenth - 0.03, n.note, voice,
             gain);
    }
}

// The octave-jumping eighths that drive both tunes.
void BassBar(Track& track, double barStart, const Chord& chord, double gain)
{
    constexpr std::array<int, 8> kPattern{0, 12, 0, 12, 0, 12, 7, 12};
    for (std::size_t i = 0; i < kPattern.size(); ++i) {
        Note(track, barStart + 2.0 * kSixteenth * static_cast<double>(i), 0.16,
             chord.bass + kPattern[i], kBass, gain);
    }
}

void ArpBar(Track& track, double barStart, const Chord& chord, double gain)
{
    constexpr std::array<int, 8> kPattern{0, 1, 2, 1, 3, 2, 1, 2};
    for (int step = 0; step < 16; ++step) {
        const int tone = chord.arp[static_cast<std::size_t>(kPattern[step % 8])];
        Note(track, barStart + step * kSixteenth, 0.06, tone, kArp, gain);
    }
}

// Play music: eight bars, 12.8 s, looping. Bass, arpeggio, a calm lead, and a
// light kick and hat for drive. It ends on E so that the loop resolves to Am.
Track PlayMusic()
{
    Track track(kMusicRate, 8 * kBar, true);
    Rng rng;
    const std::array<Chord, 8> chords{kAm, kF, kC, kG, kAm, kF, kDm, kE};
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const double start = static_cast<double>(bar) * kBar;
        BassBar(track, start, chords[bar], 0.42);
        ArpBar(track, start, chords[bar], 0.09);
        for (int beat = 0; beat < 4; ++beat) {
            const double at = start + 4 * beat * kSixteenth;
            if (beat % 2 == 0) Kick(track, at, 0.5);
            Hat(track, rng, at + 2 * kSixteenth, 0.10);
        }
    }

    const double lead = 0.16;
    Melody(track, 0 * kBar, {{0, 6, 69}, {6, 2, 72}, {8, 6, 76}, {14, 2, 74}}, kLead, lead);
    Melody(track, 1 * kBar, {{0, 6, 72}, {6, 2, 69}, {8, 4, 65}, {12, 4, 69}}, kLead, lead);
    Melody(track, 2 * kBar, {{0, 6, 67}, {6, 2, 72}, {8, 6, 76}, {14, 2, 79}}, kLead, lead);
    Melody(track, 3 * kBar, {{0, 6, 74}, {6, 2, 71}, {8, 8, 67}}, kLead, lead);
    Melody(track, 4 * kBar, {{0, 4, 76}, {4, 2, 74}, {6, 2, 72}, {8, 6, 76}, {14, 2, 81}}, kLead,
           lead);
    Melody(track, 5 * kBar, {{0, 6, 81}, {6, 2, 79}, {8, 4, 77}, {12, 4, 72}}, kLead, lead);
    Melody(track, 6 * kBar, {{0, 6, 74}, {6, 2, 77}, {8, 4, 81}, {12, 4, 77}}, kLead, lead);
    // G# leads back into the A that opens the loop.
    Melody(track, 7 * kBar, {{0, 4, 76}, {4, 2, 74}, {6, 2, 71}, {8, 8, 68}}, kLead, lead);

    track.Normalize(0.6);  // headroom for the codec's overshoot
    return track;
}

// Intro music: four bars, 6.4 s, each adding a layer: bass alone, then the
// drive and arpeggio, then a fanfare, then a snare roll into an A major stab.
Track IntroMusic()
{
    Track track(kMusicRate, 4 * kBar, true);
    Rng rng;

    // Bar 1: bass in quarters, a kick on each beat.
    for (int beat = 0; beat < 4; ++beat) {
        Note(track, 4 * beat * kSixteenth, 0.34, kAm.bass, kBass, 0.45);
        Kick(track, 4 * beat * kSixteenth, 0.35);
    }

    // Bars 2 and 3: the drive comes in.
    const std::array<Chord, 2> middle{kF, kG};
    for (std::size_t i = 0; i < middle.size(); ++i) {
        const double start = static_cast<double>(i + 1) * kBar;
        BassBar(track, start, middle[i], 0.42);
        ArpBar(track, start, middle[i], 0.06 + 0.03 * static_cast<double>(i));
        for (int beat = 0; beat < 4; ++beat) {
            const double at = start + 4 * beat * kSixteenth;
            Kick(track, at, 0.5);
            Hat(track, rng, at + 2 * kSixteenth, 0.10);
            if (i == 1 && beat % 2 == 1) Snare(track, rng, at, 0.14);
        }
    }
    Melody(track, 2 * kBar,
           {{0, 1, 67}, {1, 1, 67}, {2, 2, 67}, {4, 4, 74}, {8, 2, 71}, {10, 2, 74}, {12, 4, 79}},
           kLead, 0.17);

    // Bar 4, first half: E under a held high E and a rising snare roll.
    const double last = 3 * kBar;
    for (int i = 0; i < 4; ++i) {
        Note(track, last + 2 * i * kSixteenth, 0.16, kE.bass + (i % 2) * 12, kBass, 0.45);
    }
    for (int step = 0; step < 8; ++step) {
        Snare(track, rng, last + step * kSixteenth, 0.05 + 0.02 * step);
    }
    Note(track, last, 8 * kSixteenth - 0.03, 76, kLead, 0.18);
    Note(track, last, 8 * kSixteenth - 0.03, 68, kArp, 0.08);

    // Bar 4, second half: the stab, ringing out by the end.
    const double stab = last + 8 * kSixteenth;
    const Voice ring{Wave::Pulse, 0.25, {0.004, 0.25, 0.0, 0.05}};
    const double ringHeld = 8 * kSixteenth - 0.06;
    Note(track, stab, ringHeld, 81, Voice{Wave::Pulse, 0.5, {0.006, 0.3, 0.0, 0.05}}, 0.2);
    for (int tone : {69, 73, 76}) Note(track, stab, ringHeld, tone, ring, 0.1);
    Note(track, stab, ringHeld, 33, Voice{Wave::Triangle, 0.0, {0.004, 0.35, 0.0, 0.05}}, 0.5);
    Kick(track, stab, 0.6);
    Crash(track, rng, stab, 8 * kSixteenth, 0.12);

    track.Normalize(0.6);
    return track;
}

// Shot: a pulse falling fast from high to low, the duty narrowing as it goes.
Track ShotSound()
{
    constexpr double kLength = 0.2;
    Track track(kEffectRate, kLength, false);
    track.Add(0.0, kLength, [phase = 0.0](double t) mutable {
        const double progress = t / kLength;
        const double hz = 1500.0 * std::pow(170.0 / 1500.0, progress);
        const double step = hz / kEffectRate;
        const double wave = Pulse(phase, 0.5 - 0.3 * progress, step);
        phase += step;
        phase -= std::floor(phase);
        const double level = Ramp(t, 0.002) * (1.0 - progress) * (1.0 - progress);
        return level * FadeOut(t, kLength, 0.005) * wave;
    });
    track.Normalize(0.4);
    return track;
}

// Hit: coarse noise whose grain and brightness both drop, over a low thump.
Track HitSound()
{
    constexpr double kLength = 0.45;
    Track track(kEffectRate, kLength, false);
    Rng rng;
    track.Add(0.0, kLength,
              [&rng, held = 0.0, holdPhase = 1.0, low = 0.0, thump = 0.0](double t) mutable {
                  // Sample-and-hold noise, re-drawn ever less often: the crunch.
                  holdPhase += (9000.0 * std::exp(-t / 0.12) + 900.0) / kEffectRate;
                  if (holdPhase >= 1.0) {
                      holdPhase -= std::floor(holdPhase);
                      held = rng.Uniform();
                  }
                  const double cutoff = 300.0 + 4500.0 * std::exp(-t / 0.08);
                  low += (1.0 - std::exp(-kTwoPi * cutoff / kEffectRate)) * (held - low);

                  thump += (40.0 + 80.0 * std::exp(-t / 0.04)) / kEffectRate;
                  const double boom = 0.8 * std::exp(-t / 0.1) * Sine(thump - std::floor(thump));

                  const double level = Ramp(t, 0.0015) * FadeOut(t, kLength, 0.03);
                  return level * (std::exp(-t / 0.11) * low + boom);
              });
    track.Normalize(0.55);
    return track;
}

// Saucer: a siren-like warble that loops seamlessly. The pitch is a closed
// form, so 9 whole wobbles and 744 whole cycles fit the 1.2 s exactly: the
// sound starts and ends on a zero crossing and rejoins itself without a fade.
Track SaucerSound()
{
    constexpr double kLength = 1.2;
    constexpr double kCentre = 620.0;  // Hz; times kLength is whole
    constexpr double kSwing = 130.0;   // Hz either side
    constexpr double kWobble = 7.5;    // Hz; times kLength is whole
    Track track(kEffectRate, kLength, true);
    track.Add(0.0, kLength, [](double t) {
        const double phase =
            kCentre * t + kSwing / (kTwoPi * kWobble) * (1.0 - std::cos(kTwoPi * kWobble * t));
        // A few odd harmonics: a soft square that stays below the Nyquist limit.
        return Sine(phase) + 0.3 * Sine(3.0 * phase) + 0.12 * Sine(5.0 * phase);
    });
    track.Normalize(0.22);  // a steady tone: quieter than the blips
    return track;
}

// Power-up: a quick rising C major arpeggio of chimes, the top one ringing.
Track PowerUpSound()
{
    constexpr double kLength = 0.8;
    constexpr double kSpacing = 0.06;
    Track track(kEffectRate, kLength, false);
    const std::array<int, 7> notes{72, 76, 79, 84, 88, 91, 96};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double start = kSpacing * static_cast<double>(i);
        const bool top = i + 1 == notes.size();
        const double held = top ? kLength - start - 0.12 : 0.15;
        const double hz = NoteHz(notes[i]);
        track.Add(start, held + 0.1, [=, phase = 0.0](double t) mutable {
            const double shimmer = top ? 0.008 * Ramp(t, 0.2) * std::sin(kTwoPi * 7.0 * t) : 0.0;
            const double step = hz * (1.0 + shimmer) / kEffectRate;
            // A pulse blip for the attack, a sine and its octave for the ring.
            const double blip = 0.35 * Pulse(phase, 0.125, step) * std::exp(-t / 0.03);
            double upper = 2.0 * phase;
            upper -= std::floor(upper);
            const double chime = Sine(phase) + 0.25 * Sine(upper);
            phase += step;
            phase -= std::floor(phase);
            const double level = Ramp(t, 0.003) * std::exp(-t / (top ? 0.25 : 0.08)) *
                                 FadeOut(t, held + 0.1, 0.1);
            return 0.4 * level * (blip + chime);
        });
    }
    track.Normalize(0.45);
    return track;
}

// ---------------------------------------------------------------------------
// File formats. Every number is stored little-endian, byte by byte.

void PutU16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutU32(Bytes& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
    }
}

void PutTag(Bytes& out, const char (&tag)[5])
{
    out.insert(out.end(), tag, tag + 4);
}

std::uint32_t Size32(std::size_t size)
{
    if (size > std::numeric_limits<std::uint32_t>::max() - 64) throw Failure{"too long for WAV"};
    return static_cast<std::uint32_t>(size);
}

// RIFF WAVE, 16-bit PCM, mono.
Bytes WavPcm16(const Track& track)
{
    const std::vector<float>& samples = track.Samples();
    const std::uint32_t dataSize = Size32(samples.size() * 2);
    const std::uint32_t rate = static_cast<std::uint32_t>(track.Rate());
    Bytes out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // channels
    PutU32(out, rate);
    PutU32(out, rate * 2);  // bytes per second
    PutU16(out, 2);         // bytes per frame
    PutU16(out, 16);        // bits per sample
    PutTag(out, "data");
    PutU32(out, dataSize);
    for (float s : samples) {
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

// RIFF WAVE, 32-bit IEEE float, mono; non-PCM, hence the extended fmt and fact.
Bytes WavFloat32(const Track& track)
{
    static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4);
    const std::vector<float>& samples = track.Samples();
    const std::uint32_t frames = Size32(samples.size());
    const std::uint32_t dataSize = Size32(samples.size() * 4);
    const std::uint32_t rate = static_cast<std::uint32_t>(track.Rate());
    Bytes out;
    out.reserve(58 + dataSize);
    PutTag(out, "RIFF");
    PutU32(out, 4 + (8 + 18) + (8 + 4) + (8 + dataSize));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 18);
    PutU16(out, 3);  // IEEE float
    PutU16(out, 1);  // channels
    PutU32(out, rate);
    PutU32(out, rate * 4);  // bytes per second
    PutU16(out, 4);         // bytes per frame
    PutU16(out, 32);        // bits per sample
    PutU16(out, 0);         // no extension
    PutTag(out, "fact");
    PutU32(out, 4);
    PutU32(out, frames);
    PutTag(out, "data");
    PutU32(out, dataSize);
    for (float s : samples) PutU32(out, std::bit_cast<std::uint32_t>(s));
    return out;
}

// libvorbis state, torn down in reverse order of what got set up.
class VorbisEncoder {
public:
    VorbisEncoder(int rate, float quality, const char* title, int serial)
    {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 1, rate, quality) != 0) {
            vorbis_info_clear(&info_);
            throw Failure{"the Vorbis encoder refused its settings"};
        }
        vorbis_comment_init(&comment_);
        vorbis_comment_add_tag(&comment_, "TITLE", title);
        if (vorbis_analysis_init(&dsp_, &info_) != 0) {
            vorbis_comment_clear(&comment_);
            vorbis_info_clear(&info_);
            throw Failure{"the Vorbis encoder failed to start"};
        }
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, serial);
    }

    ~VorbisEncoder()
    {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }

    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    Bytes Encode(const std::vector<float>& samples)
    {
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // The headers get pages of their own, as decoders expect.
        while (ogg_stream_flush(&stream_, &page_) != 0) TakePage();

        constexpr std::size_t kChunk = 4096;
        for (std::size_t at = 0; at < samples.size(); at += kChunk) {
            const std::size_t count = std::min(kChunk, samples.size() - at);
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), count, buffer[0]);
            vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
            Drain();
        }
        vorbis_analysis_wrote(&dsp_, 0);  // end of stream
        Drain();
        while (ogg_stream_flush(&stream_, &page_) != 0) TakePage();
        return std::move(out_);
    }

private:
    void Drain()
    {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            if (vorbis_analysis(&block_, nullptr) != 0 || vorbis_bitrate_addblock(&block_) != 0) {
                throw Failure{"the Vorbis encoder failed"};
            }
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page_) != 0) TakePage();
            }
        }
    }

    void TakePage()
    {
        out_.insert(out_.end(), page_.header, page_.header + page_.header_len);
        out_.insert(out_.end(), page_.body, page_.body + page_.body_len);
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    ogg_page page_{};
    Bytes out_;
};

// Ogg Vorbis, VBR. A fixed serial number keeps the output the same every run.
Bytes OggVorbis(const Track& track, const char* title, int serial)
{
    VorbisEncoder encoder(track.Rate(), 0.3f, title, serial);
    return encoder.Encode(track.Samples());
}

// ---------------------------------------------------------------------------
// Placing files without ever replacing one.

enum class Placed { Wrote, Kept };

bool Exists(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) return true;
    if (errno == ENOENT) return false;
    throw SystemFailure("cannot look at it", errno);
}

// Removes the temporary file unless it was placed.
class TempFile {
public:
    explicit TempFile(std::string path) : path_(std::move(path)) {}
    ~TempFile() { unlink(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void WriteAll(int fd, const Bytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw SystemFailure("cannot write", errno);
        }
        if (n == 0) throw SystemFailure("cannot write", ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

// Fills a temporary file in the same folder, then gives it the real name with
// link(), which refuses to replace: a file that turned up meanwhile is kept,
// and a half-written file never carries the real name.
Placed Place(const std::string& folder, const std::string& name, const Bytes& bytes)
{
    const std::string target = folder + "/" + name;
    int fd = -1;
    std::string tempPath;
    for (int attempt = 0; fd < 0; ++attempt) {
        tempPath = folder + "/." + name + "." + std::to_string(getpid()) + "-" +
                   std::to_string(attempt) + ".tmp";
        fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 99)) {
            throw SystemFailure("cannot create a file in the folder", errno);
        }
    }
    TempFile temp(tempPath);
    try {
        WriteAll(fd, bytes);
    } catch (...) {
        close(fd);
        throw;
    }
    if (close(fd) != 0) throw SystemFailure("cannot write", errno);

    if (link(temp.Path().c_str(), target.c_str()) == 0) return Placed::Wrote;
    const int linkError = errno;
    if (linkError == EEXIST) return Placed::Kept;
    // Some file systems have no hard links; a rename that refuses to replace
    // does the same job there.
    if (linkError == EPERM || linkError == EOPNOTSUPP || linkError == ENOSYS) {
        if (renameat2(AT_FDCWD, temp.Path().c_str(), AT_FDCWD, target.c_str(),
                      RENAME_NOREPLACE) == 0) {
            return Placed::Wrote;
        }
        if (errno == EEXIST) return Placed::Kept;
    }
    throw SystemFailure("cannot give the file its name", linkError);
}

struct SoundFile {
    const char* name;
    Bytes (*make)();
};

// The game knows each sound by its file name and reads its format from the
// content.
const std::array<SoundFile, 6> kSoundFiles{{
    {"zorblats1.dat", [] { return OggVorbis(PlayMusic(), "ZORBLATS play music", 0x5A0B1); }},
    {"zorblats2.dat", [] { return WavPcm16(ShotSound()); }},
    {"zorblats3.dat", [] { return WavFloat32(HitSound()); }},
    {"zorblats4.dat", [] { return OggVorbis(IntroMusic(), "ZORBLATS intro", 0x5A0B4); }},
    {"zorblats5.dat", [] { return WavPcm16(SaucerSound()); }},
    {"zorblats6.dat", [] { return WavPcm16(PowerUpSound()); }},
}};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: make_sounds FOLDER\n");
        return 2;
    }
    std::string folder = argv[1];
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();

    struct stat info;
    if (stat(folder.c_str(), &info) != 0) {
        std::fprintf(stderr, "make_sounds: %s: %s\n", folder.c_str(), std::strerror(errno));
        return 1;
    }
    if (!S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "make_sounds: %s: %s\n", folder.c_str(), std::strerror(ENOTDIR));
        return 1;
    }

    if (folder == "/") folder.clear();  // so that joining with "/" gives "/name"

    for (const SoundFile& file : kSoundFiles) {
        const std::string path = folder + "/" + file.name;
        try {
            if (Exists(path)) {
                std::printf("kept %s (already there)\n", path.c_str());
                continue;
            }
            const Placed placed = Place(folder, file.name, file.make());
            std::printf("%s %s%s\n", placed == Placed::Wrote ? "wrote" : "kept", path.c_str(),
                        placed == Placed::Wrote ? "" : " (already there)");
        } catch (const Failure& failure) {
            std::fprintf(stderr, "make_sounds: %s: %s\n", path.c_str(), failure.what.c_str());
            return 1;
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "make_sounds: %s: out of memory\n", path.c_str());
            return 1;
        }
        std::fflush(stdout);
    }
    return 0;
}
