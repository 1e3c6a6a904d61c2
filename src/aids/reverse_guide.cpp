/*
 * Shows a rear camera view and coloured path lines while the vehicle is in reverse. Each
 * lateUpdate looks up the vehicle and trailer if they are not yet known, decides whether to show,
 * then places the camera and redraws the lines. The line meshes are built in the vehicle's frame
 * and parented to it, so driving carries them along and a rebuild waits for a change in steering
 * or trailer position. The measurements taken by findVehicle feed geometry, whose result
 * reversePath turns into the left and right tracks.
 */
#include "aids/reverse_guide.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/time.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_input.h"

namespace game::aids {

using platform::Vec2;
using platform::Vec3;

namespace {

/// Lines float this far above the ground so they never fight with the asphalt.
constexpr float kLift = 0.03f;
/// The lines are drawn again once the wheel or the trailer's axle has moved this much.
constexpr float kRedrawDegrees = 0.2f;
constexpr float kRedrawMetres = 0.02f;
/// Band ends along the path (m): red, amber, green.
constexpr float kBandEnds[3] = {1.0f, 2.0f, ReverseGuide::kLength};
/// Where the rear camera sits: above the tail, looking back and down.
constexpr float kCameraHeight = 1.1f;
constexpr float kCameraPitch = 32.0f;

// Ground plane coordinates: the second component is z, not height.
Vec2 flat(Vec3 p) { return {p.x, p.z}; }

/// A ribbon along `pts` from sample `from` to sample `to`, `width` wide, at height `y`.
void ribbon(platform::Mesh& m, const std::vector<Vec2>& pts, std::size_t from, std::size_t to, float width, float y)
{
    // Both limits matter: `to` ends the band, and the size check covers a path with fewer samples
    // than the band asks for.
    for (std::size_t i = from; i + 1 <= to && i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[i + 1];
        Vec2 d = b - a;
        const float len = std::hypot(d.x, d.y);
        // Two samples at the same spot have no direction, and dividing by their distance would put
        // NaN into the mesh.
        if (len < 1e-5f) continue;
        d /= len;
        // Points to the right of travel: heading along +z gives +x. Half the width goes to each
        // side.
        const Vec2 n = Vec2(d.y, -d.x) * (width * 0.5f);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const Vec2 p : {a - n, a + n, b + n, b - n}) m.vertices.push_back({Vec3(p.x, y, p.y), Vec3(0, 1, 0), Vec2(0)});
        // Two triangles per quad, wound alike so that both face up whichever way the path runs.
        for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + k);
    }
}

/// A bar across from the left track to the right one at sample `i`.
void crossBar(platform::Mesh& m, const GuideTracks& t, std::size_t i, float width, float y)
{
    if (i >= t.left.size()) return;
    ribbon(m, {t.left[i], t.right[i]}, 0, 1, width, y);
}

} // namespace

// Measures each object once, when it is first found. The trailer has its own test, so it is still
// looked for after the vehicle is known.
void ReverseGuide::findVehicle()
{
    if (!mVehicle) {
        platform::GameObject* v = scene().findWithTag("Player");
        if (!v) return;
        mVehicle = v;
        mBox = footprintOf(*v);
        for (const auto& band : bands) {
            if (!band) continue;
            // With no offset or rotation of its own, a band's mesh coordinates are the vehicle's
            // local coordinates, which drawLines relies on.
            band->transform().setParent(&v->transform(), false);
            band->transform().setLocalPosition(Vec3(0.0f));
            band->transform().setLocalRotation(platform::Quat(1, 0, 0, 0));
        }
        if (const auto* car = v->getComponent<CarController>()) {
            const float front = 0.5f * (car->Wheel_Colliders[0]->transform().localPosition().z +
                                        car->Wheel_Colliders[1]->transform().localPosition().z);
            mRearAxleZ = 0.5f * (car->Wheel_Colliders[2]->transform().localPosition().z +
                                 car->Wheel_Colliders[3]->transform().localPosition().z);
            // Front axles at z 1.4 and rear at -1.3 give 2.7 m. The floor keeps the wheelbase
            // positive; without a CarController it stays 0, and lateUpdate then shows nothing.
            mWheelbase = std::max(0.5f, front - mRearAxleZ);
        }
    }
    if (!mTrailer) {
        if (platform::GameObject* t = scene().findWithTag("Trailer")) {
            mTrailer = t;
            mTrailerBox = footprintOf(*t);
            float z = 0.0f;
            const auto wheels = t->getComponentsInChildren<platform::WheelCollider>();
            for (const auto* w : wheels) z += w->transform().localPosition().z;
            // Several axles count as one at their mean: wheels at -1 and -2 give -1.5.
            mTrailerAxleZ = wheels.empty() ? 0.0f : z / static_cast<float>(wheels.size());
        }
    }
}

GuideGeometry ReverseGuide::geometry() const
{
    // In the vehicle's own frame: the lines ride with it and change only with the wheel (and
    // the trailer's angle), so they are rebuilt only then.
    GuideGeometry g;
    const platform::Transform& t = mVehicle->transform();
    g.wheelbase = mWheelbase;
    g.heading = 0.0f;
    g.rearAxle = {0.0f, mRearAxleZ};
    g.halfWidth = 0.5f * mBox.width();
    // Distance from the rear axle back to the tail: an axle at -1.3 and a box ending at -2.2 give
    // 0.9 m.
    g.rearOverhang = mRearAxleZ - mBox.min.z;
    if (const auto* car = mVehicle->getComponent<CarController>()) {
        const auto& w = car->Wheel_Colliders;
        // The two front wheels may steer by different angles, so their mean stands for the
        // vehicle: 30 and 26 degrees give 28.
        if (w[0] && w[1]) g.steerDegrees = 0.5f * (w[0]->steerAngle + w[1]->steerAngle);
    }
    if (mTrailer) {
        const platform::Transform& tt = mTrailer->transform();
        g.towing = true;
        // Goes from the trailer's frame through world space into the vehicle's, so this point
        // moves as the trailer swings and tells drawLines to rebuild.
        g.trailerAxle = flat(t.inverseTransformPoint(tt.transformPoint(Vec3(0.0f, 0.0f, mTrailerAxleZ))));
        g.trailerHalfWidth = 0.5f * mTrailerBox.width();
        g.trailerRearOverhang = mTrailerAxleZ - mTrailerBox.min.z;
        // The hitch sits just behind the truck's tail; its distance from the axle is measured live.
        g.hitchBehindAxle = mRearAxleZ - mBox.min.z + 0.3f;
    }
    return g;
}

float ReverseGuide::groundHeight(Vec3 above) const
{
    // The ray starts 1.5 m above the point and is 6 m long, so it reaches 4.5 m below it.
    for (const platform::RaycastHit& hit : physics().raycastAll(above + Vec3(0, 1.5f, 0), Vec3(0, -1, 0), 6.0f)) {
        if (!hit.collider) continue;
        const platform::Rigidbody* rb = hit.collider->attachedRigidbody();
        // The vehicle and trailer are over the same spot, and their own colliders must not pass
        // for ground.
        if (rb && (&rb->gameObject() == mVehicle.get() || &rb->gameObject() == mTrailer.get())) continue;
        return hit.point.y;
    }
    return above.y;
}

void ReverseGuide::placeCamera()
{
    if (!rearCamera) return;
    // The view comes from the rearmost body, and the box must belong to the same object, since its
    // limits are in that object's frame.
    const platform::GameObject& tail = mTrailer ? *mTrailer : *mVehicle;
    const Footprint& box = mTrailer ? mTrailerBox : mBox;
    const platform::Transform& t = tail.transform();
    auto& cam = rearCamera->transform();
    cam.setPosition(t.transformPoint(Vec3(0.0f, box.min.y + kCameraHeight, box.min.z - 0.1f)));
    // The half turn faces the camera backwards and the pitch tips it down, both relative to the
    // body, so the view follows its slope.
    cam.setRotation(t.rotation() * platform::quatFromEuler({kCameraPitch, 180.0f, 0.0f}));
}

void ReverseGuide::drawLines()
{
    const GuideGeometry g = geometry();
    // Compared with the values last drawn, so small changes add up: 0.15 degrees and then 0.1 more
    // pass the 0.2 limit and redraw.
    const bool same = mDrawn && std::fabs(g.steerDegrees - mDrawnSteer) < kRedrawDegrees &&
                      glm::length(g.trailerAxle - mDrawnTrailer) < kRedrawMetres;
    if (same) return;
    mDrawn = true;
    mDrawnSteer = g.steerDegrees;
    mDrawnTrailer = g.trailerAxle;
    mTracks = reversePath(g, kLength, kStep);
    const platform::Transform& t = mVehicle->transform();
    const Vec3 axle = t.transformPoint(Vec3(0.0f, 0.0f, mRearAxleZ));
    // The ground is found in world space but the mesh is local, so the height is converted back
    // before the lift is added. One height, taken under the rear axle, serves all the bands.
    const float y = t.inverseTransformPoint(Vec3(axle.x, groundHeight(axle), axle.z)).y + kLift;
    std::size_t from = 0;
    for (std::size_t band = 0; band < bands.size(); ++band) {
        // Metres to sample index: the ends at 1, 2 and 6 m become 4, 8 and 24. The next band
        // starts on the sample where this one stops, which leaves no gap between colours.
        const auto to = static_cast<std::size_t>(std::lround(kBandEnds[band] / kStep));
        auto mesh = std::make_shared<platform::Mesh>();
        mesh->name = "Guide Lines";
        ribbon(*mesh, mTracks.left, from, to, kLineWidth, y);
        ribbon(*mesh, mTracks.right, from, to, kLineWidth, y);
        crossBar(*mesh, mTracks, to, kLineWidth, y);
        mesh->computeBounds();
        if (bands[band]) bands[band]->mesh = std::move(mesh);
        from = to;
    }
}

void ReverseGuide::show(bool on)
{
    if (on == mShowing) return;
    mShowing = on;
    // Forces new lines the next time they are shown, even at the same steering angle, because the
    // ground may differ there.
    mDrawn = false;
    if (rearCamera) rearCamera->setEnabled(on);
    if (frame) frame->setActive(on);
    for (const auto& band : bands)
        if (band) band->gameObject().setActive(on);
}

void ReverseGuide::lateUpdate()
{
    findVehicle();
    const bool driving = game::levelRunning(report);
    const bool reversing = driving && input && input->ReverseGear && mVehicle && mWheelbase > 0.0f;
    // Must come before drawLines: switching on clears mDrawn, so the lines are rebuilt in the same
    // frame they appear.
    show(reversing);
    if (!reversing) return;
    placeCamera();
    drawLines();
}

void ReverseGuide::onDisable()
{
    // Makes show(false) pass its early return, so the camera, frame and bands are switched off
    // even if this component had not switched them on.
    mShowing = true;
    show(false);
}

} // namespace game::aids
