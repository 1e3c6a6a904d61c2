#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::synth {

namespace {
constexpr double kTau = 6.283185307179586;
constexpr double kRate = kSampleRate;

/// Deterministic noise: the clips are the same on every run and machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : mState(seed ? seed : 1u) {}
    double next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<double>(mState) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t mState;
};

std::size_t framesOf(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }
std::vector<double> buffer(double seconds) { return std::vector<double>(framesOf(seconds), 0.0); }
double timeOf(std::size_t i) { return static_cast<double>(i) / kRate; }

/// Attack-release envelope that never clicks at either end.
double envelope(double t, double length, double attack, double release)
{
    if (t < 0.0 || t > length) return 0.0;
    double e = 1.0;
    if (attack > 0.0 && t < attack) e = t / attack;
    if (release > 0.0 && t > length - release) e = std::min(e, (length - t) / release);
    return e;
}

/// Soft saturation: horns and engines sound richer, and nothing clips hard.
double soft(double x) { return std::tanh(x); }

/// Band-limited square-ish tone from odd harmonics.
double reedTone(double phase, int harmonics)
{
    double v = 0.0;
    for (int h = 1; h <= harmonics; h += 2) v += std::sin(phase * h) / h;
    return v;
}

/// Scales to a peak of `peak` and packs as 16-bit.
std::vector<std::int16_t> finish(const std::vector<double>& s, double peak = 0.85)
{
    double maxAbs = 0.0;
    for (double v : s) maxAbs = std::max(maxAbs, std::fabs(v));
    const double gain = maxAbs > 0.0 ? peak / maxAbs : 0.0;
    std::vector<std::int16_t> out;
    out.reserve(s.size());
    for (double v : s) out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0)));
    return out;
}

/// A clip of `seconds` whose samples `make` synthesises when first asked for.
ClipPtr lazyClip(const char* name, double seconds, AudioClip::Maker make)
{
    return std::make_shared<AudioClip>(name, kSampleRate, framesOf(seconds), std::move(make));
}

/// One-pole low-pass, run twice round a loop so its start matches its end.
void lowPassLoop(std::vector<double>& s, double cutoff)
{
    const double a = 1.0 - std::exp(-kTau * cutoff / kRate);
    double y = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (double& v : s) {
            y += a * (v - y);
            if (pass == 1) v = y;
        }
}

void lowPass(std::vector<double>& s, double cutoff)
{
    const double a = 1.0 - std::exp(-kTau * cutoff / kRate);
    double y = 0.0;
    for (double& v : s) v = (y += a * (v - y));
}
} // namespace

ClipPtr engineLoop()
{
    // 40 Hz firing (a four-cylinder at 1200 rpm), 1 s long: every partial below is a whole
    // multiple of 1 Hz, so the loop is seamless.
    constexpr double len = 1.0;
    return lazyClip("EngineLoop", len, [] {
        auto s = buffer(len);
        const double f0 = 40.0;
        const double amps[] = {1.0, 0.75, 0.5, 0.42, 0.25, 0.18, 0.12, 0.08, 0.05, 0.035};
        const double phases[] = {0.0, 1.3, 2.1, 0.4, 2.9, 1.7, 0.8, 2.5, 1.1, 0.2};
        Noise noise(7);
        std::vector<double> rough = buffer(len);
        for (double& v : rough) v = noise.next();
        lowPassLoop(rough, 300.0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i);
            double v = 0.0;
            for (int h = 0; h < 10; ++h) v += amps[h] * std::sin(kTau * f0 * (h + 1) * t + phases[h]);
            // Uneven cylinders: a slow 20 Hz and 10 Hz wobble of the firing strength.
            const double wobble = 1.0 + 0.18 * std::sin(kTau * 20.0 * t) + 0.08 * std::sin(kTau * 10.0 * t + 0.7);
            const double pulse = 0.6 + 0.4 * std::pow(0.5 + 0.5 * std::cos(kTau * f0 * t), 3.0);
            v = soft(0.9 * v * wobble) * pulse + 0.5 * rough[i] * pulse;
            s[i] = v;
        }
        return finish(s, 0.8);
    });
}

ClipPtr horn()
{
    constexpr double len = 0.7;
    return lazyClip("Horn", len, [] {
        auto s = buffer(len);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i);
            const double v = reedTone(kTau * 415.0 * t, 9) + 0.8 * reedTone(kTau * 523.0 * t, 9);
            s[i] = soft(1.4 * v) * envelope(t, len, 0.02, 0.08);
        }
        lowPass(s, 3500.0);
        return finish(s);
    });
}

ClipPtr airBrake()
{
    constexpr double len = 1.1;
    return lazyClip("AirBrake", len, [] {
        auto s = buffer(len);
        Noise noise(11);
        double hp = 0.0, prev = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i);
            const double n = noise.next();
            hp = 0.92 * (hp + n - prev); // high-pass: a hiss, not a rumble
            prev = n;
            const double burst = t < 0.08 ? t / 0.08 : std::exp(-(t - 0.08) * 3.2);
            const double click = t < 0.015 ? std::sin(kTau * 90.0 * t) * (1.0 - t / 0.015) : 0.0;
            s[i] = hp * burst * envelope(t, len, 0.0, 0.1) + 1.5 * click;
        }
        return finish(s, 0.75);
    });
}

namespace {
/// Notes of a horn tune: frequency and length in seconds, played one after another.
struct Note {
    double freq;
    double length;
};

double tuneLength(const std::vector<Note>& notes, double gap)
{
    double total = 0.0;
    for (const Note& n : notes) total += n.length + gap;
    return total;
}

std::vector<double> hornTune(const std::vector<Note>& notes, double gap)
{
    auto s = buffer(tuneLength(notes, gap));
    double start = 0.0;
    for (const Note& n : notes) {
        const auto first = static_cast<std::size_t>(start * kRate);
        const auto count = static_cast<std::size_t>(n.length * kRate);
        for (std::size_t k = 0; k < count && first + k < s.size(); ++k) {
            const double t = timeOf(k);
            const double v = reedTone(kTau * n.freq * t, 7) + 0.5 * reedTone(kTau * n.freq * 1.5 * t, 5);
            s[first + k] += soft(1.3 * v) * envelope(t, n.length, 0.012, 0.04);
        }
        start += n.length + gap;
    }
    lowPass(s, 4000.0);
    return s;
}

ClipPtr tune(const char* name, std::vector<Note> notes, double gap)
{
    const double length = tuneLength(notes, gap);
    return lazyClip(name, length, [notes = std::move(notes), gap] { return finish(hornTune(notes, gap)); });
}
} // namespace

ClipPtr melodyHorn() { return tune("MelodyHorn", {{392.0, 0.16}, {494.0, 0.16}, {587.0, 0.16}, {784.0, 0.42}}, 0.03); }

ClipPtr tripleToot() { return tune("TripleToot", {{466.0, 0.11}, {466.0, 0.11}, {466.0, 0.2}}, 0.07); }

ClipPtr reverseBeep()
{
    // 1 kHz for 0.4 s, then 0.4 s of quiet: 800 whole periods in the loop.
    constexpr double len = 0.8;
    return lazyClip("ReverseBeep", len, [] {
        auto s = buffer(len);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i);
            s[i] = (std::sin(kTau * 1000.0 * t) + 0.25 * std::sin(kTau * 3000.0 * t)) * envelope(t, 0.4, 0.005, 0.01);
        }
        return finish(s, 0.6);
    });
}

ClipPtr carAlarm()
{
    // Two whoops per second, sweeping 700 to 1400 Hz; the phase is integrated so the sweep is
    // smooth, and 2 s hold a whole number of whoops and of cycles.
    constexpr double len = 2.0;
    return lazyClip("CarAlarm", len, [] {
        auto s = buffer(len);
        double phase = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i);
            const double sweep = 0.5 - 0.5 * std::cos(kTau * 2.0 * t);
            const double freq = 700.0 + 700.0 * sweep;
            phase += kTau * freq / kRate;
            s[i] = soft(1.6 * reedTone(phase, 5));
        }
        // Bring the last samples back to the first one so the wrap has no step.
        const std::size_t fade = 64;
        for (std::size_t k = 0; k < fade; ++k) {
            const double w = static_cast<double>(k) / fade;
            double& v = s[s.size() - fade + k];
            v = v * (1.0 - w) + s[0] * w;
        }
        return finish(s, 0.7);
    });
}

ClipPtr crash()
{
    constexpr double len = 1.0;
    return lazyClip("Crash", len, [] {
        auto s = buffer(len);
        Noise noise(23);
        std::vector<double> crunch = buffer(len);
        for (double& v : crunch) v = noise.next();
        lowPass(crunch, 2500.0);
        const double rings[] = {523.0, 877.0, 1391.0, 2113.0};
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double t = timeOf(i);
            const double thump = std::sin(kTau * (70.0 - 30.0 * t) * t) * std::exp(-t * 14.0);
            const double grit = crunch[i] * std::exp(-t * 9.0) * (1.0 + 0.6 * std::sin(kTau * 33.0 * t));
            double metal = 0.0;
            for (int k = 0; k < 4; ++k) metal += std::sin(kTau * rings[k] * t + k) * std::exp(-t * (5.0 + 2.0 * k)) / (k + 1);
            s[i] = (1.6 * thump + 1.2 * grit + 0.35 * metal) * envelope(t, len, 0.001, 0.05);
        }
        return finish(s, 0.9);
    });
}

namespace {
/// Bell-like note: a few inharmonic partials that fade at different speeds.
void bell(std::vector<double>& s, double start, double freq, double length, double gain)
{
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t k = 0; k < count && first + k < s.size(); ++k) {
        const double t = timeOf(k);
        const double v = std::sin(kTau * freq * t) * std::exp(-t * 3.0) + 0.4 * std::sin(kTau * freq * 2.0 * t) * std::exp(-t * 5.0) +
                         0.15 * std::sin(kTau * freq * 3.01 * t) * std::exp(-t * 8.0);
        s[first + k] += gain * v * envelope(t, length, 0.004, 0.05);
    }
}
} // namespace

ClipPtr success()
{
    constexpr double len = 1.5;
    return lazyClip("Success", len, [] {
        auto s = buffer(len);
        const double notes[] = {523.25, 659.25, 783.99, 1046.5};
        for (int i = 0; i < 4; ++i) bell(s, 0.12 * i, notes[i], i == 3 ? 1.1 : 0.5, i == 3 ? 1.0 : 0.7);
        bell(s, 0.36, 1318.5, 1.1, 0.35);
        return finish(s, 0.8);
    });
}

ClipPtr lost()
{
    constexpr double len = 1.8;
    return lazyClip("Lost", len, [] {
        auto s = buffer(len);
        const Note notes[] = {{392.0, 0.35}, {370.0, 0.35}, {349.2, 0.35}, {329.6, 0.75}};
        double start = 0.0;
        for (const Note& n : notes) {
            const auto first = static_cast<std::size_t>(start * kRate);
            const auto count = static_cast<std::size_t>(n.length * kRate);
            double phase = 0.0;
            for (std::size_t k = 0; k < count && first + k < s.size(); ++k) {
                const double t = timeOf(k);
                // The last note droops and wobbles.
                const bool last = &n == &notes[3];
                const double f = n.freq * (last ? 1.0 - 0.04 * t + 0.01 * std::sin(kTau * 5.0 * t) : 1.0);
                phase += kTau * f / kRate;
                s[first + k] += soft(1.2 * reedTone(phase, 7)) * envelope(t, n.length, 0.02, 0.08);
            }
            start += n.length;
        }
        lowPass(s, 1400.0);
        return finish(s, 0.75);
    });
}

} // namespace platform::synth
