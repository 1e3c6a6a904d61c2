/*
 * Generates low-poly meshes from a few dimensions. Most shapes work out corner points and pass
 * them to addPolygon, which gives each polygon its own vertices, one flat normal, uv in metres and
 * the right winding, so callers need only list corners in order round the outline and know which
 * way is out. The smooth crown and the decal write vertices and indices themselves. Every finished
 * mesh goes through done, which computes the bounds after the last vertex is in place.
 */
#include "scenes/art/shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "scenes/art/noise.h"

namespace scenes::art {

using platform::Mesh;
using platform::MeshPtr;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kPi = 3.14159265358979f;

/// Metres to uv on the plane the normal faces most.
Vec2 boxUv(Vec3 p, Vec3 n)
{
    // On a tie y wins over x and z, and x over z, so a 45 degree cut between top and side is
    // mapped like the top. On upright faces v is -y, so it falls as height rises.
    const Vec3 a = glm::abs(n);
    if (a.y >= a.x && a.y >= a.z) return {p.x, p.z};
    if (a.x >= a.z) return {p.z, -p.y};
    return {p.x, -p.y};
}

std::shared_ptr<Mesh> named(const char* name)
{
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

MeshPtr done(std::shared_ptr<Mesh> m)
{
    m->computeBounds();
    return m;
}

} // namespace

// Points must be coplanar, convex and in order round the outline, in either direction. The first
// three must not lie on one line, since they decide the winding, and the normal may have any
// length but zero. Fewer than three points add nothing.
void addPolygon(Mesh& mesh, const std::vector<Vec3>& points, Vec3 normal)
{
    if (points.size() < 3) return;
    const Vec3 n = glm::normalize(normal);
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vec3& p : points) mesh.vertices.push_back({p, n, boxUv(p, n)});
    // A front face turns (b - a) × (c - a) towards its normal.
    const bool flip = glm::dot(glm::cross(points[1] - points[0], points[2] - points[0]), n) < 0.0f;
    // A fan from the first point: a quad gives 0 1 2 and 0 2 3, or 0 2 1 and 0 3 2 when flipped.
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + (flip ? i + 1 : i));
        mesh.indices.push_back(base + (flip ? i : i + 1));
    }
}

MeshPtr chamferedBox(Vec3 size, float chamfer)
{
    auto m = named("chamfered box");
    const Vec3 h = size * 0.5f;
    // Staying below half the smallest side keeps the inset faces from shrinking to nothing or
    // crossing. A 0.56 x 0.04 x 0.56 box allows up to 0.0196, so a chamfer of 0.01 passes
    // unchanged. No side may be negative, as clamp needs its upper bound at or above its lower
    // one.
    const float c = std::clamp(chamfer, 0.0f, 0.49f * std::min({size.x, size.y, size.z}));
    const Vec3 in = h - Vec3(c);
    // Faces: one per axis and sign.
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.0f, 1.0f}) {
            // The other two axes in cyclic order, so for y they are z and x. This order need not
            // match the sign s, because addPolygon sets the winding from n.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<Vec3> pts;
            for (auto [a, b] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                Vec3 p;
                p[axis] = s * h[axis];
                p[u] = a * in[u];
                p[v] = b * in[v];
                pts.push_back(p);
            }
            Vec3 n(0.0f);
            n[axis] = s;
            addPolygon(*m, pts, n);
        }
    // With no chamfer the inset equals the half size, so the strips and corners below would have
    // no area.
    if (c <= 0.0f) return done(m);
    // Edge strips: along each axis, at each pair of signs of the other two.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float su : {-1.0f, 1.0f})
            for (float sv : {-1.0f, 1.0f}) {
                std::vector<Vec3> pts;
                for (float sa : {-1.0f, 1.0f}) {
                    Vec3 p, q;
                    // At each end of the edge, p lies on the border of the u face and q on that of
                    // the v face. The strip between them reuses the faces' corner positions, which
                    // leaves no gap.
                    p[axis] = q[axis] = sa * in[axis];
                    p[u] = su * h[u];
                    p[v] = sv * in[v];
                    q[u] = su * in[u];
                    q[v] = sv * h[v];
                    pts.push_back(p);
                    pts.push_back(q);
                }
                std::swap(pts[2], pts[3]); // p0 q0 q1 p1 round the strip
                Vec3 n(0.0f);
                // The cut is equally deep on both axes, so the diagonal is the strip's exact
                // normal; addPolygon normalises it.
                n[u] = su;
                n[v] = sv;
                addPolygon(*m, pts, n);
            }
    }
    // Corner triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const Vec3 s{sx, sy, sz};
                // One point from each of the three faces that meet here. The equal cuts make the
                // sign vector s the exact direction of the triangle's normal.
                addPolygon(*m, {{s.x * h.x, s.y * in.y, s.z * in.z}, {s.x * in.x, s.y * h.y, s.z * in.z}, {s.x * in.x, s.y * in.y, s.z * h.z}}, s);
            }
    return done(m);
}

// Centred on y = 0, with topShift sliding only the top along z. A top 1 deep shifted by 0.2 spans
// z from -0.3 to 0.7.
MeshPtr taperedBox(Vec2 bottom, Vec2 top, float height, float topShift)
{
    auto m = named("tapered box");
    const Vec2 b = bottom * 0.5f, t = top * 0.5f;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    auto B = [&](float sx, float sz) { return Vec3(sx * b.x, y0, sz * b.y); };
    auto T = [&](float sx, float sz) { return Vec3(sx * t.x, y1, topShift + sz * t.y); };
    auto face = [&](std::vector<Vec3> pts) {
        // The sign of this normal depends on the corner order, so it is tested against the
        // direction out of the box and turned if needed. The first three corners must span an
        // area, or normalize would divide by zero.
        const Vec3 n = glm::normalize(glm::cross(pts[1] - pts[0], pts[2] - pts[0]));
        // Outward: away from the middle of the box.
        const Vec3 mid = (pts[0] + pts[2]) * 0.5f - Vec3(0.0f, 0.0f, topShift * 0.5f);
        addPolygon(*m, pts, glm::dot(n, mid) < 0.0f ? -n : n);
    };
    face({B(-1, -1), B(1, -1), B(1, 1), B(-1, 1)});
    face({T(-1, -1), T(1, -1), T(1, 1), T(-1, 1)});
    face({B(-1, 1), B(1, 1), T(1, 1), T(-1, 1)});
    face({B(-1, -1), B(1, -1), T(1, -1), T(-1, -1)});
    face({B(1, -1), B(1, 1), T(1, 1), T(1, -1)});
    face({B(-1, -1), B(-1, 1), T(-1, 1), T(-1, -1)});
    return done(m);
}

// Joins the cross-sections of neighbouring stations with side faces and closes both ends. Stations
// must run towards +z, because the first cap faces -z and the last +z. Fewer than two give an
// empty mesh.
MeshPtr loft(const std::vector<Station>& stations, float tumble, float chamfer)
{
    auto m = named("loft");
    if (stations.size() < 2) return done(m);
    // Starts above zero so that the division by it in section holds even when every station is
    // flat.
    float tallest = 1e-4f;
    for (const Station& s : stations) tallest = std::max(tallest, s.top - s.bottom);
    // The cross-section, counter-clockwise seen from +z: bottom right, up the side, the cut edge,
    // across the top and down the other side.
    auto section = [&](const Station& s) {
        const float h = std::max(0.0f, s.top - s.bottom);
        // The sides lean in by the full tumble at the tallest station and in proportion elsewhere:
        // half the height gets half the lean.
        const float lean = tumble * h / tallest;
        // Low or narrow stations get a smaller cut, so its corners never pass each other. At a
        // height of 0.06 a chamfer of 0.05 is held to 0.027.
        const float c = std::min(chamfer, 0.45f * std::min(h, s.halfWidth - lean));
        const float xs = s.halfWidth - lean;
        return std::array<Vec3, 6>{Vec3{s.halfWidth, s.bottom, s.z}, Vec3{xs, s.bottom + h - c, s.z}, Vec3{xs - c, s.bottom + h, s.z},
                                   Vec3{-(xs - c), s.bottom + h, s.z}, Vec3{-xs, s.bottom + h - c, s.z}, Vec3{-s.halfWidth, s.bottom, s.z}};
    };
    auto triangle = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
        const Vec3 n = glm::cross(b - a, c - a);
        // Where sections taper to a point or line some triangles lose their area and have no
        // normal to normalise, so they are dropped.
        if (glm::length(n) < 1e-9f) return;
        addPolygon(*m, {a, b, c}, glm::dot(n, outward) >= 0.0f ? n : -n);
    };
    for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
        const auto p = section(stations[i]), q = section(stations[i + 1]);
        // Two stations at the same z form a step. The small floor leaves the z part of outward in
        // charge there, so the step faces -z where the section widens and +z where it narrows.
        const float dz = std::max(q[0].z - p[0].z, 1e-6f);
        for (std::size_t k = 0; k < 6; ++k) {
            const std::size_t j = (k + 1) % 6;
            // The edge's outward normal in the section, tilted by how the edge moves along z.
            const Vec3 mid0 = (p[k] + p[j]) * 0.5f, mid1 = (q[k] + q[j]) * 0.5f;
            // Adding the edges of both stations still gives a direction when one of the two has
            // collapsed to a point.
            Vec3 edge = (p[j] - p[k]) + (q[j] - q[k]);
            if (glm::length(edge) < 1e-6f) continue;
            const Vec2 n2{edge.y, -edge.x};
            // Perpendicular to the edge and to its travel along z. A right side moving out by 0.2
            // over a dz of 1, with n2 along +x, gives a direction of (1, 0, -0.2).
            const Vec3 outward{n2.x * dz, n2.y * dz, -glm::dot(n2, Vec2(mid1 - mid0))};
            // The four corners need not be coplanar, so each half gets its own normal.
            triangle(p[k], p[j], q[j], outward);
            triangle(p[k], q[j], q[k], outward);
        }
    }
    auto cap = [&](const Station& s, float facing) {
        if (s.top - s.bottom < 1e-3f) return;
        // Without a chamfer two corners of the section coincide; the polygon takes each once.
        std::vector<Vec3> corners;
        for (const Vec3& q : section(s))
            if (corners.empty() || glm::length(q - corners.back()) > 1e-6f) corners.push_back(q);
        addPolygon(*m, corners, {0.0f, 0.0f, facing});
    };
    cap(stations.front(), -1.0f);
    cap(stations.back(), 1.0f);
    return done(m);
}

MeshPtr bar(Vec3 a, Vec3 b, float thickness)
{
    // The box is built along z around the origin, then turned and moved into place. The minimum
    // length here and the fallback direction below let equal ends give a tiny box instead of a
    // division by zero.
    auto m = std::const_pointer_cast<Mesh>(chamferedBox({thickness, thickness, std::max(glm::length(b - a), 1e-4f)}, thickness * 0.2f));
    const Vec3 z = glm::length(b - a) > 1e-6f ? glm::normalize(b - a) : Vec3(0, 0, 1);
    // The helper axis must not be parallel to the bar or the cross product vanishes, so bars
    // within about 26 degrees of vertical use x instead of y.
    const Vec3 x = glm::normalize(glm::cross(std::abs(z.y) > 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0), z));
    // This order makes x, y, z right-handed, so the transform turns the box without mirroring its
    // faces.
    const Vec3 y = glm::cross(z, x);
    platform::Mat4 t(1.0f);
    t[0] = platform::Vec4(x, 0);
    t[1] = platform::Vec4(y, 0);
    t[2] = platform::Vec4(z, 0);
    t[3] = platform::Vec4((a + b) * 0.5f, 1);
    auto out = named("bar");
    out->append(*m, t);
    return done(out);
}

// Turns a profile of (x, radius) points about the x axis. Profile direction decides which side is
// out: running towards +x faces away from the axis, and running outwards from the axis faces -x.
MeshPtr lathe(const std::vector<Vec2>& profile, int segments)
{
    auto m = named("lathe");
    if (profile.size() < 2 || segments < 3) return done(m);
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const Vec2 p0 = profile[k], p1 = profile[k + 1];
        // The profile's own outward normal in (x, r): perpendicular to the segment.
        const Vec2 d = p1 - p0;
        Vec2 pn = glm::length(d) > 1e-6f ? glm::normalize(Vec2(-d.y, d.x)) : Vec2(0, 1);
        if (p0.y + p1.y < 1e-6f) continue;
        for (int i = 0; i < segments; ++i) {
            const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            const float am = (a0 + a1) * 0.5f;
            auto at = [](Vec2 p, float a) { return Vec3(p.x, std::cos(a) * p.y, std::sin(a) * p.y); };
            const Vec3 n(pn.x, std::cos(am) * pn.y, std::sin(am) * pn.y);
            std::vector<Vec3> quad{at(p0, a0), at(p0, a1), at(p1, a1), at(p1, a0)};
            // A point on the axis is the same at both angles. Left as a quad, a repeated first
            // point would give addPolygon a zero cross product and no way to tell the winding, so
            // a triangle is made instead.
            if (p0.y < 1e-6f) quad = {at(p0, a0), at(p1, a1), at(p1, a0)};
            else if (p1.y < 1e-6f) quad = {at(p0, a0), at(p0, a1), at(p1, a0)};
            addPolygon(*m, quad, n);
        }
    }
    return done(m);
}

MeshPtr tyre(float radius, float width, int segments)
{
    const float w = width * 0.5f, r = radius;
    // For a radius of 0.31 and a width of 0.2 the shoulder is 0.03 and the rim radius about 0.192,
    // so the sidewall runs straight from about 0.228 to 0.28.
    const float shoulder = 0.15f * width, rim = 0.62f * radius;
    // Inner face, sidewall bulge, shoulder, tread and the outer side: one closed profile, in the
    // order that turns every face outwards.
    const std::vector<Vec2> profile{{-w + 0.02f, 0.0f},          {-w + 0.02f, rim},
                                    {-w, rim + 0.3f * (r - rim)}, {-w, r - shoulder},
                                    {-w + shoulder, r},           {w - shoulder, r},
                                    {w, r - shoulder},            {w, rim + 0.3f * (r - rim)},
                                    {w - 0.02f, rim},             {w - 0.02f, 0.0f}};
    // Casting const away is allowed because lathe has just created this mesh as non-const and
    // nothing else holds it yet.
    auto m = std::const_pointer_cast<Mesh>(lathe(profile, segments));
    m->name = "tyre";
    return m;
}

MeshPtr crown(float radius, unsigned seed, bool faceted)
{
    auto m = named("crown");
    // The golden ratio places the 12 corners of an icosahedron, which one round of subdivision
    // turns into 80 triangles on 42 vertices.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> v{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                        {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : v) p = glm::normalize(p);
    std::vector<std::array<int, 3>> faces{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                          {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                          {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    std::map<std::pair<int, int>, int> middles;
    auto middle = [&](int a, int b) {
        // Sorting the pair lets both faces on an edge find the same middle vertex. The key holds
        // references to a and b, so it must not outlive this call.
        const auto key = std::minmax(a, b);
        if (auto it = middles.find(key); it != middles.end()) return it->second;
        v.push_back(glm::normalize(v[static_cast<std::size_t>(a)] + v[static_cast<std::size_t>(b)]));
        return middles[key] = static_cast<int>(v.size()) - 1;
    };
    std::vector<std::array<int, 3>> finer;
    for (const auto& f : faces) {
        const int a = middle(f[0], f[1]), b = middle(f[1], f[2]), c = middle(f[2], f[0]);
        finer.insert(finer.end(), {{f[0], a, c}, {f[1], b, a}, {f[2], c, b}, {a, b, c}});
    }
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] *= radius * (0.9f + 0.2f * unit(hash(static_cast<std::uint32_t>(i) * 7919u + seed)));
    for (const auto& f : finer) {
        const Vec3 a = v[static_cast<std::size_t>(f[0])], b = v[static_cast<std::size_t>(f[1])], c = v[static_cast<std::size_t>(f[2])];
        const Vec3 n = glm::cross(b - a, c - a);
        const bool outward = glm::dot(n, a + b + c) >= 0.0f;
        if (faceted) {
            addPolygon(*m, {a, b, c}, outward ? n : -n);
            continue;
        }
        // The winding addPolygon gives a face turned out.
        m->indices.insert(m->indices.end(), {static_cast<std::uint32_t>(f[0]), static_cast<std::uint32_t>(outward ? f[1] : f[2]),
                                             static_cast<std::uint32_t>(outward ? f[2] : f[1])});
    }
    if (!faceted)
        for (const Vec3& p : v) m->vertices.push_back({p, glm::normalize(p), boxUv(p, glm::normalize(p))});
    return done(m);
}

MeshPtr decal(Vec2 size)
{
    auto m = named("decal");
    const Vec2 h = size * 0.5f;
    // Unlike addPolygon's metre-based uv, this runs from 0 to 1 across the quad, so one texture
    // fills it at any size.
    m->vertices = {{{-h.x, 0, -h.y}, {0, 1, 0}, {0, 0}},
                   {{h.x, 0, -h.y}, {0, 1, 0}, {1, 0}},
                   {{h.x, 0, h.y}, {0, 1, 0}, {1, 1}},
                   {{-h.x, 0, h.y}, {0, 1, 0}, {0, 1}}};
    // This order turns both triangles up towards +y, matching their normals.
    m->indices = {0, 2, 1, 0, 3, 2};
    return done(m);
}

} // namespace scenes::art
