#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace game::aids {

/// A pose packed for a recording: position as floats (a course is hundreds of metres wide, so
/// millimetres need them), rotation as a unit quaternion in 16-bit parts (about 0.003 degrees).
struct PackedPose {
    float x = 0, y = 0, z = 0;
    std::int16_t q[4] = {0, 0, 0, 32767};

    static PackedPose pack(platform::Vec3 position, platform::Quat rotation);
    platform::Vec3 position() const { return {x, y, z}; }
    platform::Quat rotation() const;
};

/// A wheel's pose in its vehicle: local position and rotation (spin, steer and spring travel).
using PackedWheel = PackedPose;

/// Everything that moved in one attempt at a level, sampled at the physics rate: the vehicle and
/// its wheels, the trailer and its wheels, and each loose prop (a toppled cone) whenever it moved.
struct Recording {
    static constexpr int kRate = 50; // samples per second, one per physics step

    int wheelCount = 0;
    int trailerWheelCount = 0;
    std::vector<PackedPose> vehicle;
    std::vector<PackedWheel> wheels;         // frames × wheelCount
    std::vector<PackedPose> trailer;         // empty without a trailer
    std::vector<PackedWheel> trailerWheels;  // frames × trailerWheelCount
    struct PropKey {
        std::uint32_t frame;
        PackedPose pose;
    };
    /// Per prop, its pose from each listed frame on (the first key is its pose at the start).
    std::vector<std::vector<PropKey>> props;
    bool completed = false;

    std::size_t frames() const { return vehicle.size(); }
    float seconds() const { return static_cast<float>(frames()) / kRate; }
    /// Memory the samples take.
    std::size_t bytes() const;
    /// The prop's pose at `frame` (its last key at or before it).
    const PackedPose* propAt(std::size_t prop, std::size_t frame) const;
};

} // namespace game::aids
