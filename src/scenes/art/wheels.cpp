#include "scenes/art/wheels.h"

#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "scenes/art/shapes.h"

namespace scenes::art {

using platform::Mat4;
using platform::Mesh;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;
/// Rim diameter as a share of the tyre's: low-profile on cars, tall sidewalls on trucks.
constexpr float kCarRimShare = 0.64f, kTruckRimShare = 0.58f;

/// `count` spokes of `thickness` from the hub to the rim, in the rim's outer plane.
void spokes(Mesh& m, int count, float hub, float outer, float thickness, float x, float depth)
{
    const float length = outer - hub;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
        Mat4 t = glm::rotate(Mat4(1.0f), a, Vec3(1, 0, 0));
        t = glm::translate(t, Vec3(x, hub + length * 0.5f, 0.0f));
        m.append(*chamferedBox({depth, length, thickness}, 0.01f), t);
    }
}

} // namespace

platform::MeshPtr rim(int design, float tyreRadius, float tyreWidth, bool heavy)
{
    auto m = std::make_shared<Mesh>();
    m->name = "rim" + std::to_string(design);
    const float r = tyreRadius * (heavy ? kTruckRimShare : kCarRimShare);
    const float w = tyreWidth * 0.5f;
    const float face = w - 0.01f; // the outer face, just inside the tyre's sidewall
    // The barrel and its lip; the face is set a little into the wheel (the dish).
    m->append(*lathe({{face, r}, {face - 0.015f, r * 0.96f}, {-w * 0.8f, r * 0.96f}, {-w * 0.8f, 0.0f}}, 18), Mat4(1.0f));
    if (heavy) {
        m->append(*lathe({{face - 0.03f, r * 0.9f}, {face - 0.03f, 0.0f}}, 18), Mat4(1.0f));
        m->append(*lathe({{face, r * 0.32f}, {face, 0.0f}}, 10), Mat4(1.0f));
        for (int i = 0; i < 10; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / 10.0f;
            m->append(*chamferedBox({0.04f, 0.035f, 0.035f}, 0.008f),
                      glm::translate(Mat4(1.0f), Vec3(face - 0.01f, std::cos(a) * r * 0.42f, std::sin(a) * r * 0.42f)));
        }
        m->computeBounds();
        return m;
    }
    const float hub = r * 0.24f;
    m->append(*lathe({{face + 0.005f, hub}, {face + 0.005f, 0.0f}}, 10), Mat4(1.0f));
    switch (design) {
    case 0: spokes(*m, 5, hub, r * 0.95f, r * 0.26f, face - 0.02f, 0.05f); break;  // five broad spokes
    case 1: spokes(*m, 10, hub, r * 0.95f, r * 0.09f, face - 0.02f, 0.04f); break; // many thin ones
    case 2: m->append(*lathe({{face - 0.01f, r * 0.92f}, {face - 0.01f, 0.0f}}, 18), Mat4(1.0f)); break; // closed disc
    default: spokes(*m, 3, hub, r * 0.95f, r * 0.34f, face - 0.02f, 0.06f); break;  // three heavy spokes
    }
    // The dark inside of the barrel behind the spokes.
    m->append(*lathe({{-w * 0.5f, r * 0.95f}, {-w * 0.5f, 0.0f}}, 18), Mat4(1.0f));
    m->computeBounds();
    return m;
}

} // namespace scenes::art
