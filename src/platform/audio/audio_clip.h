#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// A sound: mono 16-bit PCM, synthesised in code or loaded.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;

    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

/// A clip of `seconds` of silence, for tests and placeholders.
ClipPtr makeSilentClip(std::string name, float seconds, int sampleRate = 22050);

} // namespace platform
