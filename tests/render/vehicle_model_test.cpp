#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "scenes/vehicle_data.h"
#include "scenes/vehicle_model.h"

namespace {

using platform::Vec3;

std::vector<scenes::VehicleSpec> everyVehicle()
{
    std::vector<scenes::VehicleSpec> all;
    for (game::VehicleType kind : {game::VehicleType::Car, game::VehicleType::Bus, game::VehicleType::Truck}) {
        auto catalog = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind);
        all.insert(all.end(), catalog.vehicles.begin(), catalog.vehicles.end());
    }
    return all;
}

// Back faces are culled: a face wound against its normal is a hole in the body.
int inwardTriangles(const platform::Mesh& m)
{
    int wrong = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(n) < 1e-7f) continue;
        if (glm::dot(n, a.normal) <= 0.0f) ++wrong;
    }
    return wrong;
}

// The top of the body and glass in eight slices from tail to nose, as shares of the height.
std::array<float, 8> sideProfile(const scenes::VehicleModel& model, const scenes::VehicleSpec& s)
{
    std::array<float, 8> top{};
    for (const auto& mesh : {model.body, model.glass})
        for (const auto& v : mesh->vertices) {
            const float t = (v.position.z + s.length / 2) / s.length;
            const auto slice = static_cast<std::size_t>(std::clamp(t * 8.0f, 0.0f, 7.0f));
            top[slice] = std::max(top[slice], v.position.y / s.height);
        }
    return top;
}

// Every one of the ten is closed and outward-facing, keeps within its data's box (so the
// colliders still fit it), and has a side view of its own.
TEST(VehicleModels, EachIsClosedInsideItsBoxAndHasItsOwnSilhouette)
{
    const auto all = everyVehicle();
    ASSERT_EQ(all.size(), 10u);
    std::vector<std::array<float, 8>> profiles;
    for (const auto& s : all) {
        const scenes::VehicleModel model = scenes::buildVehicleModel(s);
        for (const auto& mesh : {model.body, model.glass, model.trim, model.headLamps, model.tailLamps})
            EXPECT_EQ(inwardTriangles(*mesh), 0) << s.name << " " << mesh->name;
        for (const auto& mesh : {model.body, model.glass}) {
            platform::Mesh m = *mesh;
            m.computeBounds();
            EXPECT_LE(std::max(-m.boundsMin.x, m.boundsMax.x), s.width / 2 + 0.05f) << mesh->name;
            EXPECT_LE(std::max(-m.boundsMin.z, m.boundsMax.z), s.length / 2 + 0.05f) << mesh->name;
            // Roof pods and fairings stand on the roof line, no higher than a hand.
            EXPECT_LE(m.boundsMax.y, s.height + 0.25f) << mesh->name;
            EXPECT_GE(m.boundsMin.y, s.clearance - 0.05f) << mesh->name;
        }
        for (const auto& hull : model.hull) EXPECT_GT(hull.size.x * hull.size.y * hull.size.z, 0.0f) << s.name;
        profiles.push_back(sideProfile(model, s));
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            float apart = 0.0f;
            for (std::size_t k = 0; k < 8; ++k) apart = std::max(apart, std::abs(profiles[i][k] - profiles[j][k]));
            EXPECT_GT(apart, 0.04f) << all[i].name << " and " << all[j].name << " have the same side view";
        }
}

} // namespace
