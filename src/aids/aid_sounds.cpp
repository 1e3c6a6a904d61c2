#include "aids/aid_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

namespace game::aids {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
/// Sensor pitch (Hz): higher than the reversing warning so the two never blur.
constexpr float kSensorHz = 2205.0f; // a whole number of periods in 10 ms keeps the loop seamless

std::shared_ptr<platform::AudioClip> clip(const char* name, float seconds)
{
    auto c = std::make_shared<platform::AudioClip>();
    c->name = name;
    c->sampleRate = kRate;
    c->samples.resize(static_cast<std::size_t>(seconds * kRate));
    return c;
}

std::int16_t pcm(float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000.0f)); }

} // namespace

platform::ClipPtr sensorBeep()
{
    auto c = clip("SensorBeep", 0.07f);
    const auto n = c->samples.size();
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Short fades at both ends so the beep does not click.
        const float edge = std::min(1.0f, std::min(static_cast<float>(i), static_cast<float>(n - i)) / 80.0f);
        c->samples[i] = pcm(0.45f * edge * std::sin(kTwoPi * kSensorHz * t));
    }
    return c;
}

platform::ClipPtr sensorTone()
{
    auto c = clip("SensorTone", 0.5f);
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        c->samples[i] = pcm(0.4f * std::sin(kTwoPi * kSensorHz * t));
    }
    return c;
}

platform::ClipPtr hitKnock()
{
    auto c = clip("HitKnock", 0.25f);
    std::uint32_t noise = 0x9E3779B9u; // fixed seed: the same knock every run
    for (std::size_t i = 0; i < c->samples.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        const float body = std::sin(kTwoPi * 95.0f * t) * std::exp(-t * 18.0f);
        const float click = white * std::exp(-t * 60.0f);
        c->samples[i] = pcm(0.8f * body + 0.35f * click);
    }
    return c;
}

} // namespace game::aids
