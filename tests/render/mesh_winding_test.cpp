#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh.h"

namespace {

// The renderer culls back faces, taking as front the winding whose cross product points along
// the vertex normals: a shape wound the other way would draw inside out.
int wrongTriangles(const platform::Mesh& m)
{
    int wrong = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const platform::Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(n) < 1e-6f) continue; // degenerate (sphere poles)
        if (glm::dot(n, a.normal + b.normal + c.normal) <= 0.0f) ++wrong;
    }
    return wrong;
}

TEST(MeshWinding, EveryProceduralShapeFacesOutwards)
{
    const struct {
        const char* name;
        platform::MeshPtr mesh;
    } shapes[] = {
        {"box", platform::makeBox({1, 2, 3})},
        {"roundedBox", platform::makeRoundedBox({2, 1, 4}, 0.2f)},
        {"plane", platform::makePlane({4, 4})},
        {"cylinder x", platform::makeCylinder(0.4f, 0.3f, 12)},
        {"cylinder y", platform::makeCylinder(0.4f, 2.0f, 12, true)},
        {"sphere", platform::makeSphere(1.0f)},
        {"cone", platform::makeCone(0.5f, 1.0f)},
        {"capsule", platform::makeCapsule(0.3f, 1.8f)},
    };
    for (const auto& s : shapes) EXPECT_EQ(wrongTriangles(*s.mesh), 0) << s.name;
}

TEST(MeshWinding, AppendingAMirroredPartKeepsItOutwards)
{
    platform::Mesh combined;
    combined.append(*platform::makeCone(0.5f, 1.0f), glm::scale(platform::Mat4(1.0f), {-1, 1, 1}));
    EXPECT_EQ(wrongTriangles(combined), 0);
}

} // namespace
