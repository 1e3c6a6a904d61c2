#include "aids/aid_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace game::aids {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
/// Sensor pitch (Hz): higher than the reversing warning so the two never blur. A whole number
/// of periods in 10 ms keeps the steady tone's loop seamless.
constexpr float kSensorHz = 2205.0f;

std::int16_t pcm(float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000.0f)); }

/// A clip whose samples are made on first use, from the value at each sample index and time.
template <typename Wave>
platform::ClipPtr clip(const char* name, float seconds, Wave wave)
{
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    return std::make_shared<platform::AudioClip>(name, kRate, frames, [frames, wave] {
        std::vector<std::int16_t> out(frames);
        for (std::size_t i = 0; i < frames; ++i) out[i] = pcm(wave(i, frames, static_cast<float>(i) / kRate));
        return out;
    });
}

} // namespace

platform::ClipPtr sensorBeep()
{
    return clip("SensorBeep", 0.07f, [](std::size_t i, std::size_t n, float t) {
        // Short fades at both ends so the beep does not click.
        const float edge = std::min(1.0f, static_cast<float>(std::min(i, n - i)) / 80.0f);
        return 0.45f * edge * std::sin(kTwoPi * kSensorHz * t);
    });
}

platform::ClipPtr sensorTone()
{
    return clip("SensorTone", 0.5f, [](std::size_t, std::size_t, float t) { return 0.4f * std::sin(kTwoPi * kSensorHz * t); });
}

platform::ClipPtr hitKnock()
{
    return clip("HitKnock", 0.25f, [](std::size_t i, std::size_t, float t) {
        // A fixed-seed hash per sample: the same knock every run.
        std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        const float white = static_cast<float>(h >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        const float body = std::sin(kTwoPi * 95.0f * t) * std::exp(-t * 18.0f);
        const float click = white * std::exp(-t * 60.0f);
        return 0.8f * body + 0.35f * click;
    });
}

platform::ClipPtr coinTick()
{
    return clip("CoinTick", 0.06f, [](std::size_t, std::size_t, float t) {
        return 0.35f * std::exp(-t * 70.0f) * (std::sin(kTwoPi * 2637.0f * t) + 0.5f * std::sin(kTwoPi * 3951.0f * t));
    });
}

platform::ClipPtr coinChime()
{
    return clip("CoinChime", 0.6f, [](std::size_t, std::size_t, float t) {
        // Two bell notes a fourth apart, the second a tenth of a second later.
        const float first = std::exp(-t * 7.0f) * std::sin(kTwoPi * 1318.5f * t);
        const float u = std::max(0.0f, t - 0.1f);
        const float second = t < 0.1f ? 0.0f : std::exp(-u * 6.0f) * std::sin(kTwoPi * 1760.0f * u);
        return 0.3f * first + 0.35f * second;
    });
}

} // namespace game::aids
