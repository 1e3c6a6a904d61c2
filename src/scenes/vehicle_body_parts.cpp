/*
 * Turns profile lines and an underside with wheel arches into cross-sections along z.
 * keyStations() gathers the z values where the shape bends, stationsAlong() sorts, trims and
 * samples them, and lipOf() derives a slightly wider band along the lower edge.
 */
#include "scenes/vehicle_body_parts.h"

#include <algorithm>
#include <cmath>

namespace scenes {

using platform::Vec2;

namespace {
constexpr float kPi = 3.14159265358979f;
} // namespace

// Needs at least one point, in ascending x; beyond either end the end value holds.
float Line::at(float z) const
{
    if (z <= points.front().x) return points.front().y;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (z <= points[i].x) {
            const Vec2 a = points[i - 1], b = points[i];
            return b.x - a.x < 1e-6f ? b.y : a.y + (b.y - a.y) * (z - a.x) / (b.x - a.x);
        }
    return points.back().y;
}

float Underside::at(float z) const
{
    float y = clearance;
    for (float w : wheels) {
        const float d = std::abs(z - w);
        if (d <= radius) y = std::max(y, wheelY + std::sqrt(radius * radius - d * d));
    }
    constexpr float kRun = 0.25f;
    // The lift ramps up over the last 0.25: halfway along, half of endLift is added.
    if (z > nose - kRun) y = std::max(y, clearance + endLift * (z - (nose - kRun)) / kRun);
    if (z < tail + kRun) y = std::max(y, clearance + endLift * ((tail + kRun) - z) / kRun);
    return y;
}

void Underside::addStations(std::vector<float>& zs) const
{
    constexpr int kSegments = 10;
    for (float w : wheels) {
        // Cosine spacing crowds stations towards the arch's ends, where the circle is steepest.
        // The two just outside keep the body's edge sharp there.
        for (int i = 0; i <= kSegments; ++i) zs.push_back(w + radius * std::cos(kPi * static_cast<float>(i) / kSegments));
        zs.push_back(w - radius - 0.004f);
        zs.push_back(w + radius + 0.004f);
    }
}

std::vector<art::Station> stationsAlong(std::vector<float> zs, const Line& top, const Line& halfWidth, const Underside& under, float z0,
                                        float z1)
{
    std::sort(zs.begin(), zs.end());
    std::vector<art::Station> out;
    for (float z : zs) {
        if (z < z0 - 1e-4f || z > z1 + 1e-4f) continue;
        if (!out.empty() && z - out.back().z < 1e-3f) continue;
        const float t = top.at(z);
        // The bottom stays at least 0.08 under the top, so a high arch cannot turn a section
        // inside out.
        out.push_back({z, std::min(under.at(z), t - 0.08f), t, halfWidth.at(z)});
    }
    return out;
}

std::vector<float> keyStations(std::initializer_list<const Line*> lines, const Underside& under, float z0, float z1)
{
    std::vector<float> zs{z0, z1};
    for (const Line* l : lines)
        for (Vec2 q : l->points) zs.push_back(q.x);
    under.addStations(zs);
    return zs;
}

std::vector<art::Station> lipOf(const std::vector<art::Station>& lower, float height)
{
    std::vector<art::Station> lip;
    for (const auto& st : lower) lip.push_back({st.z, st.bottom - 0.01f, std::min(st.bottom + height, st.top - 0.03f), st.halfWidth + 0.012f});
    return lip;
}

} // namespace scenes
