/*
 * Builds the meshes of course pieces on demand and shares them through the engine's assets. A
 * public function forms a key from the shape's name and dimensions and hands it to cachedMesh with
 * a lambda that builds the mesh. Whatever alters the geometry has to be part of the key, or two
 * different shapes would end up sharing one mesh; the cone's parts have fixed dimensions and so
 * need only a fixed key.
 */
#include "scenes/art/props.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine.h"
#include "scenes/art/shapes.h"

namespace scenes::art {

using platform::Mat4;
using platform::Mesh;
using platform::MeshPtr;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kConeRadius = 0.25f, kConeHeight = 0.7f, kConeBase = 0.56f;

std::string sizeKey(const char* what, Vec3 s)
{
    char buf[96];
    // Three decimals let sizes that round to the same millimetre share a mesh, such as 1.0001 and
    // 1.0002.
    std::snprintf(buf, sizeof buf, "mesh %s %.3f %.3f %.3f", what, static_cast<double>(s.x), static_cast<double>(s.y), static_cast<double>(s.z));
    return buf;
}

MeshPtr cachedMesh(platform::Engine& engine, const std::string& key, const std::function<MeshPtr()>& make)
{
    return engine.assets().get<const Mesh>(key, make);
}

Mat4 at(Vec3 p) { return glm::translate(Mat4(1.0f), p); }

/// A ring of a cone's side between two heights, as a frustum band.
void coneRing(Mesh& m, float y0, float y1)
{
    // The cone's own radius at height y plus 4 mm, so the band stands clear of the side instead of
    // coinciding with it: at 0.30 that is about 0.143 + 0.004.
    auto r = [](float y) { return kConeRadius * (1.0f - y / kConeHeight) + 0.004f; };
    const std::vector<Vec2> profile{{y0, r(y0)}, {y1, r(y1)}};
    // The lathe turns about x: stand it up.
    m.append(*lathe(profile, 12), glm::rotate(Mat4(1.0f), glm::radians(90.0f), Vec3(0, 0, 1)));
}

} // namespace

MeshPtr coneBody(platform::Engine& engine)
{
    return cachedMesh(engine, "mesh cone body", [] {
        auto m = std::make_shared<Mesh>();
        m->name = "cone";
        m->append(*platform::makeCone(kConeRadius, kConeHeight, 12), Mat4(1.0f));
        // The foot is 0.04 thick and centred on its origin, so raising it by 0.02 rests it on y =
        // 0.
        m->append(*chamferedBox({kConeBase, 0.04f, kConeBase}, 0.01f), at({0, 0.02f, 0}));
        return MeshPtr(m);
    });
}

MeshPtr coneBands(platform::Engine& engine)
{
    return cachedMesh(engine, "mesh cone bands", [] {
        auto m = std::make_shared<Mesh>();
        m->name = "cone bands";
        coneRing(*m, 0.30f, 0.38f);
        coneRing(*m, 0.48f, 0.54f);
        m->computeBounds();
        return MeshPtr(m);
    });
}

MeshPtr pillar(platform::Engine& engine, Vec3 size)
{
    return cachedMesh(engine, sizeKey("pillar", size), [size] {
        auto m = std::make_shared<Mesh>();
        m->name = "pillar";
        m->append(*chamferedBox(size, 0.04f), at({0, size.y / 2, 0}));
        return MeshPtr(m);
    });
}

MeshPtr block(platform::Engine& engine, Vec3 size, float chamfer)
{
    // Equal sizes with different chamfers are different meshes, so the chamfer joins the key.
    return cachedMesh(engine, sizeKey("block", size) + std::to_string(chamfer), [size, chamfer] {
        auto m = std::make_shared<Mesh>();
        m->name = "block";
        m->append(*chamferedBox(size, chamfer), at({0, size.y / 2, 0}));
        return MeshPtr(m);
    });
}

MeshPtr plainBox(platform::Engine& engine, Vec3 size)
{
    return cachedMesh(engine, sizeKey("box", size), [size] { return platform::makeBox(size); });
}

MeshPtr plane(platform::Engine& engine, Vec2 size)
{
    return cachedMesh(engine, sizeKey("plane", {size.x, 0.0f, size.y}), [size] { return platform::makePlane(size); });
}

MeshPtr groundDecal(platform::Engine& engine, Vec2 size)
{
    return cachedMesh(engine, sizeKey("decal", {size.x, 0.0f, size.y}), [size] { return decal(size); });
}

} // namespace scenes::art
