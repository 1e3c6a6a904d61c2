/*
 * Builds triangle meshes on the CPU and keeps their bounding boxes in step with their vertices.
 * Each shape function fills a new mesh, directly or by appending simpler shapes, and passes it
 * through finish, which measures it before it is handed out as const. Triangles are wound so that
 * the cross product of their first and second edges points outwards, and new shapes must keep to
 * this or culling will hide the wrong side.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;

// Takes the corners in order round the face and splits it along a-c, so the winding follows the
// caller's order. The four vertices are new for each quad, which keeps edges hard: neighbouring
// faces do not share normals. On a mesh that holds 4 vertices the indices become 4, 5, 6 and 4, 6,
// 7.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n)
{
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m)
{
    m->computeBounds();
    return m;
}
} // namespace

void Mesh::computeBounds()
{
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0.0f);
        return;
    }
    // Starts from a real vertex, not from zero, or a mesh spanning 5 to 7 would get bounds from 0
    // to 7.
    boundsMin = boundsMax = vertices.front().position;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

// `other` must be a different mesh, as its vertices are read while this one's grow.
void Mesh::append(const Mesh& other, const Mat4& m)
{
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // turns (1, 1, 0) into (0.5, 1, 0) before normalising. It needs an invertible matrix, so no
    // axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (const Vertex& v : other.vertices)
        vertices.push_back({Vec3(m * Vec4(v.position, 1.0f)), glm::normalize(normalMatrix * v.normal), v.uv});
    // A mirroring matrix turns the triangles inside out unless their winding is reversed too.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    // Indices left over after the last whole triangle are dropped. With base 4, triangle 0, 1, 2
    // becomes 4, 5, 6, or 4, 6, 5 when mirrored.
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    computeBounds();
}

MeshPtr makeBox(Vec3 size)
{
    auto m = std::make_shared<Mesh>();
    m->name = "box";
    const Vec3 h = size * 0.5f;
    // Counter-clockwise seen from outside, in the left-handed frame the renderer uses.
    addQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    addQuad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    addQuad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    addQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    addQuad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    addQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    return finish(m);
}

MeshPtr makeRoundedBox(Vec3 size, float radius)
{
    // Low-poly bevel: the core box shrunk by the radius on each axis, plus the three slabs.
    auto m = std::make_shared<Mesh>();
    m->name = "roundedBox";
    // At most half the shortest side, so no box below gets a negative size: for 2 x 1 x 1 a radius
    // of 0.8 becomes 0.5, and the first box shrinks to 2 x 0 x 0.
    const float r = std::min({radius, size.x * 0.5f, size.y * 0.5f, size.z * 0.5f});
    const Mat4 id(1.0f);
    m->append(*makeBox({size.x, size.y - 2 * r, size.z - 2 * r}), id);
    m->append(*makeBox({size.x - 2 * r, size.y, size.z - 2 * r}), id);
    m->append(*makeBox({size.x - 2 * r, size.y - 2 * r, size.z}), id);
    return finish(m);
}

MeshPtr makePlane(Vec2 size, Vec2 uvRepeat)
{
    auto m = std::make_shared<Mesh>();
    m->name = "plane";
    const Vec2 h = size * 0.5f;
    m->vertices = {{{-h.x, 0, -h.y}, {0, 1, 0}, {0, 0}},
                   {{h.x, 0, -h.y}, {0, 1, 0}, {uvRepeat.x, 0}},
                   {{h.x, 0, h.y}, {0, 1, 0}, {uvRepeat.x, uvRepeat.y}},
                   {{-h.x, 0, h.y}, {0, 1, 0}, {0, uvRepeat.y}}};
    // The corners above run the opposite way round to addQuad's, so each triangle swaps its last
    // two to face +y.
    m->indices = {0, 2, 1, 0, 3, 2};
    return finish(m);
}

// Each segment adds a flat side quad and one slice of both caps: 10 vertices and 4 triangles, so
// 16 segments make 160 and 64. The radius must not be zero, because the cap coordinates divide by
// it.
MeshPtr makeCylinder(float radius, float length, int segments, bool alongY)
{
    auto m = std::make_shared<Mesh>();
    m->name = "cylinder";
    const float h = length * 0.5f;
    auto axisPoint = [&](float along, float a, float b) { return alongY ? Vec3(a, along, b) : Vec3(along, a, b); };
    const Vec3 axis = alongY ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float c0 = std::cos(a0) * radius, s0 = std::sin(a0) * radius;
        const float c1 = std::cos(a1) * radius, s1 = std::sin(a1) * radius;
        // The direction halfway between the segment's two edges, which is the true normal of the
        // flat side.
        const Vec3 n = glm::normalize(axisPoint(0, std::cos((a0 + a1) / 2), std::sin((a0 + a1) / 2)));
        addQuad(*m, axisPoint(-h, c0, s0), axisPoint(-h, c1, s1), axisPoint(h, c1, s1), axisPoint(h, c0, s0), n);
        // caps
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        m->vertices.push_back({axisPoint(h, 0, 0), axis, {0.5f, 0.5f}});
        m->vertices.push_back({axisPoint(h, c0, s0), axis, {0.5f + c0 / (2 * radius), 0.5f + s0 / (2 * radius)}});
        m->vertices.push_back({axisPoint(h, c1, s1), axis, {0.5f + c1 / (2 * radius), 0.5f + s1 / (2 * radius)}});
        // The far cap lists its rim points in reverse, since it faces the other way along the
        // axis.
        m->vertices.push_back({axisPoint(-h, 0, 0), -axis, {0.5f, 0.5f}});
        m->vertices.push_back({axisPoint(-h, c1, s1), -axis, {0.5f + c1 / (2 * radius), 0.5f + s1 / (2 * radius)}});
        m->vertices.push_back({axisPoint(-h, c0, s0), -axis, {0.5f + c0 / (2 * radius), 0.5f + s0 / (2 * radius)}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    // Swapping two axes for the upright cylinder mirrors it: turn the triangles back outwards.
    if (alongY)
        for (std::size_t i = 0; i + 2 < m->indices.size(); i += 3) std::swap(m->indices[i + 1], m->indices[i + 2]);
    return finish(m);
}

// Lays out a grid of rings from the top pole to the bottom one, with shared vertices for smooth
// shading. The first column is repeated at the end so that u runs on to 1 instead of jumping back
// to 0; 12 segments and 8 rings give 13 x 9 = 117 vertices. Both counts must be at least 1, as
// they are divided by.
MeshPtr makeSphere(float radius, int segments, int rings)
{
    auto m = std::make_shared<Mesh>();
    m->name = "sphere";
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            m->vertices.push_back({n * radius, n,
                                   {static_cast<float>(s) / static_cast<float>(segments),
                                    static_cast<float>(r) / static_cast<float>(rings)}});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // `b` lies directly below `a` on the next ring. With a stride of 13, r = 1 and s = 2
            // give a = 15 and b = 28, so the triangles are 15, 16, 28 and 16, 29, 28. At each pole
            // one of the two collapses to nothing.
            const std::uint32_t a = r * stride + s, b = a + stride;
            m->indices.insert(m->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return finish(m);
}

MeshPtr makeCone(float radius, float height, int segments)
{
    auto m = std::make_shared<Mesh>();
    m->name = "cone";
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vec3 p0(std::cos(a0) * radius, 0, std::sin(a0) * radius);
        const Vec3 p1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        const Vec3 tip(0, height, 0);
        // This order of the cross product points outwards and up. Each side has its own copy of
        // the tip, because one shared tip could hold only one normal.
        const Vec3 n = glm::normalize(glm::cross(tip - p0, p1 - p0));
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        m->vertices.push_back({p0, n, {0, 0}});
        m->vertices.push_back({tip, n, {0.5f, 1}});
        m->vertices.push_back({p1, n, {1, 0}});
        m->vertices.push_back({{0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f}});
        m->vertices.push_back({p0, {0, -1, 0}, {0, 0}});
        m->vertices.push_back({p1, {0, -1, 0}, {1, 0}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    return finish(m);
}

MeshPtr makeCapsule(float radius, float height, int segments)
{
    auto m = std::make_shared<Mesh>();
    m->name = "capsule";
    // The height includes both round ends: radius 0.5 and height 2 leave a body of 1, with spheres
    // centred at y = 0.5 and -0.5. A height below twice the radius gives a plain sphere, taller
    // than asked for.
    const float body = std::max(0.0f, height - 2 * radius);
    m->append(*makeCylinder(radius, body, segments, true), Mat4(1.0f));
    // Whole spheres are used, their inner halves hidden inside the body. The same segment count
    // lines their columns up with the cylinder's sides.
    auto sphere = makeSphere(radius, segments, segments / 2 + 2);
    m->append(*sphere, glm::translate(Mat4(1.0f), Vec3(0, body / 2, 0)));
    m->append(*sphere, glm::translate(Mat4(1.0f), Vec3(0, -body / 2, 0)));
    return finish(m);
}

} // namespace platform
