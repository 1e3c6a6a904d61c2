/*
 * Follows one wheel's sideways slip and decides when a skid begins, continues and ends. The
 * skiding flag carries that state between frames: the first slipping frame creates the mark, later
 * ones move it, and a quiet frame only clears the flag, leaving the mark where it was last put.
 */
#include "vehicle/skid_marks.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/physics/collider.h"

namespace game {

namespace {
const platform::Prefab& required(const platform::Prefab& prefab)
{
    if (!prefab.build) throw platform::MissingReference("no mark template");
    return prefab;
}
} // namespace

void SkidMarks::update()
{
    platform::WheelHit hit;
    CorrespondingCollider->getGroundHit(hit);
    sample(hit);
}

void SkidMarks::sample(const platform::WheelHit& hit)
{
    if (debug) log().info(platform::format("%g", static_cast<double>(hit.sidewaysSlip)));

    const float slip = std::fabs(hit.sidewaysSlip);
    // Two thresholds stop flicker around a single limit. With the defaults, a slip of 0.08 in
    // either direction starts a skid, 0.05 neither moves nor ends it, and 0.01 ends it.
    if (slip > onSlip) {
        // A mark that cannot be made or moved this frame is tried again the next one.
        try {
            layMark(hit);
        } catch (const std::exception&) {
        }
    } else if (slip <= offSlip && skiding) {
        skiding = false;
    }
}

void SkidMarks::layMark(const platform::WheelHit& hit)
{
    const platform::Vec3 here = transform().position();
    if (!skiding) {
        platform::GameObject& mark = scene().instantiate(required(skidMarkPrefab), here, transform().rotation());
        skid = mark;
        mark.setName("skid");
        mark.transform().setParent(&transform(), true);
        if (platform::Ref<platform::Collider>(hit.collider)->gameObject().compareTag("Road") && roadFX.build) {
            platform::GameObject& fx = scene().instantiate(roadFX, here, transform().rotation());
            road = fx;
            fx.transform().setParent(&transform(), true);
        }
        // Set only once everything above has succeeded, so an exception leaves the skid unstarted.
        skiding = true;
    } else {
        // The first frame parented the mark to the wheel; from the second on it is detached and
        // moved by hand.
        skid->transform().setParent(nullptr, true);
        skid->transform().setPosition(here);
        if (road) {
            road->transform().setParent(nullptr, true);
            road->transform().setPosition(here);
        }
    }
}

} // namespace game
