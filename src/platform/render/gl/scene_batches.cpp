/*
 * Turns a scene's renderers into a short list of instanced draw calls. gatherRenderers picks the
 * drawable ones, and buildBatches culls them by bounding sphere, groups the rest by mesh, material
 * and winding, and sorts the groups. The matrices end up in one array in the same order as the
 * batches, so each batch is a plain range of it.
 */
#include "platform/render/gl/scene_batches.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"

namespace platform::gl {

Frustum Frustum::fromMatrix(const Mat4& m)
{
    // Rows of the matrix (glm is column-major).
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    // Clip space keeps -w <= x <= w, so w + x >= 0 and w - x >= 0 each give a plane, and likewise
    // for y and z. The normals point into the volume.
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With unit normals the plane equation gives a distance in world units, which the sphere test
    // compares with a radius.
    for (Vec4& p : f.planes) {
        const float len = glm::length(Vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

// Rejects a sphere only when it lies wholly behind one plane. One near a corner outside the volume
// may still pass, which costs a draw but never loses a visible object.
bool Frustum::intersectsSphere(Vec3 c, float r) const
{
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

bool isFlat(const Mesh& mesh, const Mat4& model)
{
    const Vec3 size = mesh.boundsMax - mesh.boundsMin;
    // Absolute axes times the box size give the extent of the world-aligned box round the rotated
    // mesh. A thin 2 m panel is flat when lying down but not when upright, as only y counts.
    const Vec3 worldSize = glm::abs(Vec3(model[0])) * size.x + glm::abs(Vec3(model[1])) * size.y + glm::abs(Vec3(model[2])) * size.z;
    return worldSize.y < 0.06f;
}

void BatchList::clear()
{
    batches.clear();
    models.clear();
    instances = 0;
    culled = 0;
    triangles = 0;
}

// The pointers are borrowed from the scene, so the list must not outlive its components. An empty
// index list is skipped too, as it has nothing to draw.
std::vector<MeshRenderer*> gatherRenderers(const Scene& scene)
{
    std::vector<MeshRenderer*> out;
    for (Component* c : scene.components()) {
        auto* r = dynamic_cast<MeshRenderer*>(c);
        if (r && r->mesh && r->material && !r->mesh->indices.empty() && r->isActiveAndEnabled()) out.push_back(r);
    }
    return out;
}

void buildBatches(const std::vector<MeshRenderer*>& renderers, const Frustum& frustum, Vec3 eye, float maxDistance,
                  bool shadowCastersOnly, BatchList& out)
{
    out.clear();
    using Key = std::tuple<const Mesh*, const Material*, bool>;
    // Maps each key to a position shared by `out.batches` and `perBatch`, which must therefore
    // grow together.
    std::map<Key, std::size_t> index;
    std::vector<std::vector<Mat4>> perBatch;
    for (MeshRenderer* r : renderers) {
        if (shadowCastersOnly && (!r->castShadows || r->material->transparent)) continue;
        const Mat4& model = r->transform().localToWorld();
        const Mesh& mesh = *r->mesh;
        // Ground, painted lines and markers are flat: their shadow would fall on themselves.
        // Leaving them out spares the shadow pass its largest triangles.
        if (shadowCastersOnly && isFlat(mesh, model)) continue;
        const Vec3 localCenter = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
        const float localRadius = glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f;
        // The largest axis scale keeps the sphere round the whole mesh under uneven scaling.
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        const Vec3 center = Vec3(model * Vec4(localCenter, 1.0f));
        const float radius = localRadius * scale;
        // Measured to the sphere's near side: a centre 110 away with radius 15 is kept at a limit
        // of 100. Renderers skipped above as non-casters are not counted as culled.
        if (glm::distance(center, eye) - radius > maxDistance || !frustum.intersectsSphere(center, radius)) {
            ++out.culled;
            continue;
        }
        // Mirrored instances need the opposite front face, which is set per draw call, so they
        // cannot share a batch with the others.
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        const Key key{r->mesh.get(), r->material.get(), mirrored};
        auto [it, added] = index.try_emplace(key, out.batches.size());
        if (added) {
            DrawBatch b;
            b.mesh = r->mesh;
            b.material = r->material;
            b.mirrored = mirrored;
            b.transparent = r->material->transparent || r->material->color.a < 0.999f;
            b.sortDistance = b.transparent ? glm::distance(center, eye) : glm::distance(center, eye) + radius;
            b.lo = center - Vec3(radius);
            b.hi = center + Vec3(radius);
            out.batches.push_back(std::move(b));
            perBatch.emplace_back();
        }
        DrawBatch& b = out.batches[it->second];
        // Transparent: the farthest instance decides (far to near). Opaque: the nearest far
        // edge, so near small things draw first and hide what the ground would shade for nothing.
        if (b.transparent) b.sortDistance = std::max(b.sortDistance, glm::distance(center, eye));
        else b.sortDistance = std::min(b.sortDistance, glm::distance(center, eye) + radius);
        b.lo = glm::min(b.lo, center - Vec3(radius));
        b.hi = glm::max(b.hi, center + Vec3(radius));
        b.farthest = std::max(b.farthest, glm::distance(center, eye) + radius);
        perBatch[it->second].push_back(model);
        ++out.instances;
        out.triangles += mesh.indices.size() / 3;
    }
    // Opaque near to far (the depth test then skips hidden pixels), then transparent far to near.
    std::vector<std::size_t> order(out.batches.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts positions, not batches, so `perBatch` still matches by index. Ties keep the order in
    // which the renderers came, whatever the pointer values in the map.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const DrawBatch& x = out.batches[a];
        const DrawBatch& y = out.batches[b];
        if (x.transparent != y.transparent) return !x.transparent;
        return x.transparent ? x.sortDistance > y.sortDistance : x.sortDistance < y.sortDistance;
    });
    std::vector<DrawBatch> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) {
        DrawBatch b = out.batches[i];
        // Batches of 3 and 2 instances get `first` 0 and 3.
        b.first = out.models.size();
        b.count = perBatch[i].size();
        out.models.insert(out.models.end(), perBatch[i].begin(), perBatch[i].end());
        sorted.push_back(std::move(b));
    }
    out.batches = std::move(sorted);
}

} // namespace platform::gl
