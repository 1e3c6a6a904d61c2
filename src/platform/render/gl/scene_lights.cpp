/*
 * Chooses the lights for a view and packs them for the scene shader: one sun, plus the nearest
 * point and spot lights. Colours are decoded to linear before intensity scales them.
 */
#include "platform/render/gl/scene_lights.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/light.h"
#include "platform/scene/transform.h"

namespace platform::gl {

Vec3 linear(const Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

// Of equally bright suns the first in the list wins; with none lit, `present` stays false.
SunLight findSun(const std::vector<Light*>& lights)
{
    SunLight sun;
    float best = -1.0f;
    for (Light* l : lights) {
        if (l->type != LightType::Directional || l->intensity <= 0.0f || l->intensity <= best) continue;
        best = l->intensity;
        sun.present = true;
        sun.direction = glm::normalize(l->transform().forward());
        sun.color = linear(l->color) * l->intensity;
    }
    return sun;
}

LocalLights pickLights(const std::vector<Light*>& lights, Vec3 eye, float maxDistance)
{
    struct Candidate {
        Light* light;
        float score;
    };
    std::vector<Candidate> c;
    for (Light* l : lights) {
        // The shader divides by the range, so a light without one must not get through.
        if (l->type == LightType::Directional || l->intensity <= 0.0f || l->range <= 0.0f) continue;
        // Distance to the edge of the light's reach: 30 away with range 12 scores 18. It is
        // negative when the eye is inside.
        const float d = glm::distance(l->transform().position(), eye) - l->range;
        if (d > maxDistance) continue;
        c.push_back({l, d});
    }
    std::sort(c.begin(), c.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    LocalLights out;
    for (const Candidate& k : c) {
        if (out.count == shaders::kMaxLights) break;
        Light* l = k.light;
        const auto i = static_cast<std::size_t>(out.count++);
        out.pos[i] = Vec4(l->transform().position(), l->range);
        out.color[i] = Vec4(linear(l->color) * l->intensity, l->type == LightType::Spot ? 1.0f : 0.0f);
        // `spotAngle` is the full cone: 90 degrees stores cos 45, about 0.707.
        const float halfAngle = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad;
        out.dir[i] = Vec4(glm::normalize(l->transform().forward()), std::cos(halfAngle));
    }
    return out;
}

int lightBudget(bool software, int level)
{
    static constexpr std::array<int, 6> kSoftware{0, 2, 2, 2, 4, 4};
    static constexpr std::array<int, 6> kGpu{2, 4, 4, 8, 8, 16};
    // Levels outside 0 to 5 use the nearest end.
    return (software ? kSoftware : kGpu)[static_cast<std::size_t>(std::clamp(level, 0, 5))];
}

} // namespace platform::gl
