/*
 * Keeps a list of ageing puffs in world space. Each late update moves them, drops the expired
 * ones, may add one, and then builds a fresh mesh of quads from what is left. New puffs go on the
 * end with age zero, so the list stays oldest first, which is the order rebuild() draws in.
 * start() has to run first, since it makes the child object whose renderer shows the mesh.
 */
#include "scenes/tyre_smoke.h"

#include <algorithm>
#include <memory>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/art/noise.h"
#include "scenes/art/textures.h"

namespace scenes {

using platform::Vec3;

namespace {

constexpr float kRise = 0.45f; // metres a second

/// The camera drawing the main view: of the enabled ones the widest, not an inset (map, mirror).
const platform::Camera* viewer(const platform::Scene& scene)
{
    // Null when no enabled camera has a rect of positive area; rebuild() then falls back to the
    // world axes.
    const platform::Camera* best = nullptr;
    float area = 0.0f;
    for (const platform::Camera* c : scene.findObjectsOfType<platform::Camera>()) {
        const float a = c->rect.z * c->rect.w;
        if (c->isActiveAndEnabled() && a > area) {
            best = c;
            area = a;
        }
    }
    return best;
}

} // namespace

void TyreSmoke::start()
{
    mLastPosition = transform().position();
    // Drawn in world space: the sprites' object sits at the origin whatever the puff does.
    platform::GameObject& go = scene().createObject("smoke sprites", &gameObject());
    auto& r = go.addComponent<platform::MeshRenderer>();
    r.material = material;
    r.castShadows = false;
    mSprites = go;
}

void TyreSmoke::lateUpdate()
{
    const float dt = time().deltaTime();
    const Vec3 here = transform().position();
    // The threshold is a distance per frame, not a speed.
    const bool moving = glm::distance(here, mLastPosition) > 1e-4f;
    mLastPosition = here;
    for (Puff& p : mPuffs) {
        p.age += dt;
        p.position.y += kRise * dt;
        p.position.x += p.drift * dt;
    }
    mPuffs.erase(std::remove_if(mPuffs.begin(), mPuffs.end(), [this](const Puff& p) { return p.age >= life; }), mPuffs.end());
    mSincePuff += dt;
    if (moving && mSincePuff >= puffEvery) {
        // Starting again from zero, not carrying the remainder, gives at most one puff a frame,
        // however long the frame was.
        mSincePuff = 0.0f;
        const float drift = (art::unit(art::hash(++mCount)) - 0.5f) * 0.6f;
        mPuffs.push_back({here - Vec3(0.0f, drop * 0.6f, 0.0f), 0.0f, drift});
    }
    if (!moving && mPuffs.empty()) {
        // An object that has not moved by its first late update goes here too, as it has no puffs.
        scene().destroy(gameObject());
        return;
    }
    rebuild();
}

void TyreSmoke::rebuild()
{
    if (!mSprites) return;
    // The sprites' object is a child of the moving one, so its world pose is put back before each
    // mesh of world coordinates.
    mSprites->transform().setPositionAndRotation(Vec3(0.0f), platform::Quat(1, 0, 0, 0));
    const platform::Camera* cam = viewer(scene());
    const Vec3 right = cam ? cam->transform().right() : Vec3(1, 0, 0);
    const Vec3 up = cam ? cam->transform().up() : Vec3(0, 1, 0);
    const Vec3 facing = -glm::cross(right, up); // towards the camera, which looks along +z

    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "tyre smoke";
    constexpr float kFrame = 1.0f / art::kSmokeFrames;
    // Oldest first: farther puffs of the trail drawn before the fresh ones over them.
    for (const Puff& p : mPuffs) {
        const float t = std::clamp(p.age / life, 0.0f, 1.0f);
        // The square root makes a puff swell fast at first: with the default sizes, a quarter of
        // the way through its life it is already 1.425 across, halfway from 0.45 to 2.4.
        const float half = 0.5f * (startSize + (endSize - startSize) * std::sqrt(t));
        const int frame = std::min(art::kSmokeFrames * art::kSmokeFrames - 1, static_cast<int>(t * art::kSmokeFrames * art::kSmokeFrames));
        const float u0 = static_cast<float>(frame % art::kSmokeFrames) * kFrame, v0 = static_cast<float>(frame / art::kSmokeFrames) * kFrame;
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        // Raising the centre by 0.6 of the half size leaves only 0.4 of it below the puff's
        // position, so growth goes mostly upwards.
        const Vec3 c = p.position + up * half * 0.6f;
        mesh->vertices.push_back({c - right * half - up * half, facing, {u0, v0 + kFrame}});
        mesh->vertices.push_back({c + right * half - up * half, facing, {u0 + kFrame, v0 + kFrame}});
        mesh->vertices.push_back({c + right * half + up * half, facing, {u0 + kFrame, v0}});
        mesh->vertices.push_back({c - right * half + up * half, facing, {u0, v0}});
        mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    mesh->computeBounds();
    mSprites->getComponent<platform::MeshRenderer>()->mesh = mesh;
}

} // namespace scenes
