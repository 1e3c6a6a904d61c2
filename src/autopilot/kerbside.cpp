#include "autopilot/kerbside.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace autopilot {

namespace {
/// Room kept to the vehicle in front while planning, metres: the arcs are not driven exactly.
constexpr float kNoseClearance = 0.25f;
/// Room left inside the back of the place at the end of the S, metres.
constexpr float kEndRoom = 0.05f;
constexpr float kStep = 0.05f;           // metres per planning step along an arc
constexpr float kMostEndAngle = 0.6f;    // radians: the steepest end of the S it considers
constexpr float kEndAngleStep = 0.035f;  // radians, about 2 degrees

struct Pose {
    float along, across, psi;
};

/// Separating axes: does the body at `p` (rear axle pose) overlap `box` grown by the clearance?
bool hits(const KerbsideVehicle& v, Pose p, const KerbsideBox& box)
{
    const float fa = std::cos(p.psi), fc = std::sin(p.psi); // forward in (along, across)
    const float ca = p.along - v.rearZ * fa, cc = p.across - v.rearZ * fc; // body centre
    const float hl = v.length / 2.0f, hw = v.width / 2.0f;
    const float ba = box.halfAlong + kNoseClearance, bc = box.halfAcross + kNoseClearance;
    const float da = box.along - ca, dc = box.across - cc;
    // Box axes (along, across), then the body's (forward, right).
    if (std::fabs(da) > ba + hl * std::fabs(fa) + hw * std::fabs(fc)) return false;
    if (std::fabs(dc) > bc + hl * std::fabs(fc) + hw * std::fabs(fa)) return false;
    if (std::fabs(da * fa + dc * fc) > hl + ba * std::fabs(fa) + bc * std::fabs(fc)) return false;
    if (std::fabs(-da * fc + dc * fa) > hw + ba * std::fabs(fc) + bc * std::fabs(fa)) return false;
    return true;
}

/// Drives from `p` forward in time-reversed order of the S (the parking run played backwards)
/// with curvature `k` until the heading reaches `psiTo`; false when the body meets the box.
bool clearArc(const KerbsideVehicle& v, Pose& p, float k, float psiTo, const KerbsidePlace& place)
{
    for (int i = 0; i < 2000 && std::fabs(p.psi - psiTo) > 1e-3f; ++i) {
        const float ds = std::min(kStep, std::fabs(p.psi - psiTo) / std::max(1e-4f, std::fabs(k)));
        p.along += std::cos(p.psi) * ds;
        p.across += std::sin(p.psi) * ds;
        p.psi += k * ds;
        if (place.front && hits(v, p, *place.front)) return false;
    }
    return true;
}
} // namespace

KerbsidePlan planKerbside(const KerbsideVehicle& v, const KerbsidePlace& place, float across)
{
    // Worked with the lane on the left (across < 0); mirrored otherwise.
    const float side = across < 0.0f ? 1.0f : -1.0f;
    KerbsidePlace p = place;
    if (p.front) p.front->across *= side;
    const float R = v.lockRadius;
    const float w = std::fabs(across);
    KerbsidePlan plan;
    for (float end = 0.0f; end <= kMostEndAngle + 1e-4f; end += kEndAngleStep) {
        // The counter-arc ends nose out by `end`, the rear axle on the line and the body's
        // back at the back of the place; the turn's two arcs together cover the lane's offset.
        const float c = (1.0f + std::cos(end) - w / R) / 2.0f;
        const float theta = std::acos(std::clamp(c, -1.0f, 1.0f));
        const float centre = -p.length / 2.0f + kEndRoom + v.length / 2.0f * std::cos(end) + v.width / 2.0f * std::sin(end);
        const Pose last{centre + v.rearZ * std::cos(end), 0.0f, -end};
        Pose q = last;
        const bool clear = clearArc(v, q, -1.0f / R, -theta, p) && clearArc(v, q, 1.0f / R, 0.0f, p);
        plan.psiEnd = -end * side;
        plan.start = q.along;
        if (clear && theta > end) return plan;
    }
    return plan;
}

float kerbsideBackCurvature(const KerbsideVehicle& v, float across, float psi, float psiEnd, bool& countering)
{
    const float most = 1.0f / v.lockRadius;
    const float towards = across < 0.0f ? most : -most; // backing with this lock moves the rear onto the line
    // One full-lock arc from here to psiEnd covers this much across.
    const float reach = v.lockRadius * std::fabs(std::cos(psiEnd) - std::cos(psi));
    if (!countering && across * psi > 0.0f && reach >= std::fabs(across)) countering = true;
    if (!countering) return towards;
    return std::fabs(psi) > std::fabs(psiEnd) ? std::copysign(most, psi) : 0.0f;
}

float rearmostAlong(const KerbsideVehicle& v, float along, float psi)
{
    return along - v.length / 2.0f * std::cos(psi) - v.width / 2.0f * std::fabs(std::sin(psi));
}

float foremostAlong(const KerbsideVehicle& v, float along, float psi)
{
    return along + v.length / 2.0f * std::cos(psi) + v.width / 2.0f * std::fabs(std::sin(psi));
}

} // namespace autopilot
