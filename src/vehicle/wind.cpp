/*
 * Pushes a flattened forward vector, scaled by Factor, to the materials, skipping frames without a
 * noticeable turn.
 */
#include "vehicle/wind.h"

#include <cstdint>
#include <string>

#include "platform/scene/transform.h"

namespace game {

int Wind::propertyId(std::string_view name)
{
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    // Dropping the top bit keeps the identifier non-negative.
    return static_cast<int>(hash & 0x7fffffffu);
}

void Wind::start() { windDirectionPropertyID = propertyId(kWindDirection); }

void Wind::update()
{
    const platform::Quat rotation = transform().rotation();
    // The zero initial prevRotation gives a dot product of 0, so the first update with materials
    // always passes. Slow turns add up, since prevRotation changes only on a push.
    if (animatedMaterials.empty() || glm::dot(rotation, prevRotation) > 0.999999f) return;
    prevRotation = rotation;
    const platform::Vec3 forward = transform().forward();
    const platform::Vec4 direction{forward.x * Factor, 0.0f, forward.z * Factor, 0.0f};
    for (const auto& material : animatedMaterials)
        if (material) material->setVector(std::string(kWindDirection), direction);
}

} // namespace game
