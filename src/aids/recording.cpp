/*
 * Packs poses into compact samples and reads them back: the four rotation parts are scaled to
 * 16-bit integers and normalised again on reading, and a prop's sparse keys are searched for the
 * pose in force at a frame.
 */
#include "aids/recording.h"

#include <algorithm>
#include <cmath>

namespace game::aids {

namespace {
constexpr float kUnit = 32767.0f;
}

PackedPose PackedPose::pack(platform::Vec3 position, platform::Quat rotation)
{
    PackedPose p;
    p.x = position.x;
    p.y = position.y;
    p.z = position.z;
    const platform::Quat r = glm::normalize(rotation);
    const float parts[4] = {r.x, r.y, r.z, r.w};
    for (int i = 0; i < 4; ++i) p.q[i] = static_cast<std::int16_t>(std::lround(std::clamp(parts[i], -1.0f, 1.0f) * kUnit));
    return p;
}

platform::Quat PackedPose::rotation() const
{
    const platform::Quat r(q[3] / kUnit, q[0] / kUnit, q[1] / kUnit, q[2] / kUnit); // glm takes w first
    const float len = glm::length(r);
    // Rounding leaves the length slightly off one, so it is divided out; four zero parts give the
    // identity instead of a division by zero.
    return len > 1e-6f ? r / len : platform::Quat(1, 0, 0, 0);
}

std::size_t Recording::bytes() const
{
    std::size_t n = (vehicle.size() + wheels.size() + trailer.size() + trailerWheels.size()) * sizeof(PackedPose);
    for (const auto& keys : props) n += keys.size() * sizeof(PropKey);
    return n;
}

const PackedPose* Recording::propAt(std::size_t prop, std::size_t frame) const
{
    if (prop >= props.size() || props[prop].empty()) return nullptr;
    const auto& keys = props[prop];
    // Needs keys in ascending frame order: with keys at 0, 10 and 25, frame 12 finds 25, and the
    // step back gives 10.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame, [](std::size_t f, const PropKey& k) { return f < k.frame; });
    return it == keys.begin() ? &keys.front().pose : &std::prev(it)->pose;
}

} // namespace game::aids
