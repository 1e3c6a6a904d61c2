#include "scenes/skid_trail.h"

#include "platform/engine.h"

namespace scenes {

namespace {
constexpr float kSpacing = 0.15f; // metres between ribbon points
constexpr float kTread = 0.3f;   // metres along the mark one tread picture covers
constexpr float kLift = 0.02f;    // above the ground, so the ribbon does not flicker into it
} // namespace

void SkidTrail::start()
{
    mLastPosition = transform().position();
    mStillSince = time().time();
    if (!ribbon) return;
    // The ribbon is drawn in world space: its object sits at the origin whatever the mark does.
    platform::GameObject& go = scene().createObject("skid ribbon", &gameObject());
    auto& r = go.addComponent<platform::MeshRenderer>();
    r.material = material;
    r.castShadows = false;
    mRibbon = go;
    mPoints.push_back(mLastPosition - platform::Vec3(0.0f, drop - kLift, 0.0f));
}

void SkidTrail::lateUpdate()
{
    const platform::Vec3 here = transform().position();
    const double now = time().time();
    if (glm::distance(here, mLastPosition) > 1e-4f) {
        mLastPosition = here;
        mStillSince = now;
    } else if (now - mStillSince >= lifetime) {
        scene().destroy(gameObject());
        return;
    }
    if (!ribbon || !mRibbon) return;
    mRibbon->transform().setPositionAndRotation(platform::Vec3(0.0f), platform::Quat(1, 0, 0, 0));
    const platform::Vec3 ground = here - platform::Vec3(0.0f, drop - kLift, 0.0f);
    // The last point is the tip under the wheel: it follows it, so the ribbon reaches the tyre
    // and a short skid still leaves its whole length; it stays put once it is a spacing on.
    if (mPoints.size() < 2 || glm::distance(ground, mPoints[mPoints.size() - 2]) >= kSpacing) {
        if (mPoints.size() >= maxPoints) return;
        mPoints.push_back(ground);
    } else if (glm::distance(ground, mPoints.back()) > 1e-4f) {
        mPoints.back() = ground;
    } else {
        return;
    }
    rebuild();
}

void SkidTrail::rebuild()
{
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "skid ribbon";
    const float half = width / 2;
    for (std::size_t i = 0; i < mPoints.size(); ++i) {
        const platform::Vec3 a = mPoints[i > 0 ? i - 1 : 0];
        const platform::Vec3 b = mPoints[i + 1 < mPoints.size() ? i + 1 : i];
        platform::Vec3 along = b - a;
        along.y = 0.0f;
        const float len = glm::length(along);
        const platform::Vec3 side = len > 1e-5f ? platform::Vec3(along.z, 0.0f, -along.x) / len : platform::Vec3(1, 0, 0);
        const float v = static_cast<float>(i) * kSpacing / kTread;
        mesh->vertices.push_back({mPoints[i] - side * half, {0, 1, 0}, {0.0f, v}});
        mesh->vertices.push_back({mPoints[i] + side * half, {0, 1, 0}, {1.0f, v}});
        if (i == 0) continue;
        const auto base = static_cast<std::uint32_t>(2 * i);
        mesh->indices.insert(mesh->indices.end(), {base - 2, base, base + 1, base - 2, base + 1, base - 1});
    }
    mesh->computeBounds();
    mRibbon->getComponent<platform::MeshRenderer>()->mesh = mesh;
}

} // namespace scenes
