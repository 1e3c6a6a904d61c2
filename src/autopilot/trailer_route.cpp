#include "autopilot/trailer_route.h"

#include <algorithm>
#include <cmath>

#include "autopilot/pilot_geometry.h"
#include "scenes/trailer_prefab.h"

namespace autopilot::plan {

using platform::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStep = 0.25f;
/// The hitch angle the autopilot asks for at most, and how fast it reaches it per metre backed.
constexpr float kMostHitch = 0.7f, kHitchRate = 1.2f;

Vec2 facing(float theta) { return {std::cos(theta), std::sin(theta)}; }
float thetaOf(float heading) { return (90.0f - heading) * platform::kDegToRad; }
Vec2 ground(const Pose& p) { return {p.x, p.y}; }

} // namespace

Rig rigOf(const scenes::VehicleSpec& truck)
{
    Rig r;
    r.rearZ = truck.rearZ;
    const platform::Vec3 tow = scenes::truckTowPoint(truck), eye = scenes::trailerDrawbarEye(truck);
    r.towBehind = truck.rearZ - tow.z;
    // The trailer's axles sit 1.4 and 2.5 m behind its centre; the eye ahead of it.
    r.axleToCentre = 1.95f;
    r.drawbar = eye.z + r.axleToCentre;
    r.width = std::max(2.2f, truck.width - 0.1f);
    return r;
}

GroundBox trailerBox(const Rig& rig, Vec2 axle, Vec2 forward)
{
    GroundBox b = bodyBox(axle + forward * rig.axleToCentre, forward, rig.length, rig.width);
    b.name = "the trailer";
    return b;
}

float hitchAngleStep(const Rig& rig, float phi, float kappa, float ds)
{
    return ds * (kappa * (1.0f + (rig.towBehind / rig.drawbar) * std::cos(phi)) - std::sin(phi) / rig.drawbar);
}

std::optional<Vec2> trailerHitAlong(const Rig& rig, const std::vector<PathPoint>& path, const ObstacleField& field, float margin)
{
    float phi = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Pose& a = path[i - 1].pose;
        const Pose& b = path[i].pose;
        const float ds = glm::length(ground(b) - ground(a));
        if (ds < 1e-4f) continue;
        const float turn = std::remainder(b.theta - a.theta, 2.0f * kPi);
        phi += hitchAngleStep(rig, phi, turn / ds, ds);
        if (i % 2) continue;
        const Vec2 f1 = facing(b.theta), f2 = facing(b.theta - phi);
        const Vec2 axle = ground(b) - f1 * rig.towBehind - f2 * rig.drawbar;
        const GroundBox box = trailerBox(rig, axle, f2);
        if (field.hit(box, margin)) return box.centre;
    }
    return std::nullopt;
}

PlannedRoute backTrailerRoute(const scenes::LevelData& level, const scenes::VehicleSpec& truck, const ObstacleField& field)
{
    PlannedRoute out;
    const Rig rig = rigOf(truck);
    const auto& place = level.trailerPlace ? *level.trailerPlace : level.parkPlace;
    const float theta0 = thetaOf(level.spawn.heading);
    const Vec2 f0 = facing(theta0);
    const Vec2 startAxle = level.spawn.position + f0 * (rig.rearZ - rig.towBehind - rig.drawbar);
    const float thetaT = thetaOf(place.pose.heading);
    const Vec2 ft = facing(thetaT);
    const Vec2 endAxle = place.pose.position - ft * rig.axleToCentre;
    const float l1 = detail::wheelbaseOf(truck);
    const float lock = std::max(10.0f, truck.MaxSteerInput - 2.0f) * platform::kDegToRad;
    // The first way tried is the most direct: where it fails is what the player should see.
    std::optional<Vec2> nearest;
    std::string why = "the trailer cannot be backed into its place from the start";
    // Seen from behind the trailer, backing is driving forward: the trailer's axle follows
    // shortest forward paths at a wide radius, then a long straight keeps the rig in line.
    for (float lengths : {3.0f, 2.5f, 2.0f})
        for (float radius : {14.0f, 12.0f}) {
            const Vec2 pre = endAxle + ft * (lengths * rig.drawbar);
            const Pose from{startAxle.x, startAxle.y, theta0 + kPi}, to{pre.x, pre.y, thetaT + kPi};
            for (const RsPath& path : reedsSheppPaths(from, to, radius, true)) {
                std::vector<PathPoint> axle = samplePath(from, path, radius, kStep);
                for (float s = kStep; s <= lengths * rig.drawbar + 1e-3f; s += kStep)
                    axle.push_back({{pre.x - ft.x * s, pre.y - ft.y * s, thetaT + kPi}, false});
                // The rig along it, its hitch angle brought to the one each stretch needs at
                // the autopilot's rate: the truck's box, the trailer's and the steering it takes.
                float phi = 0.0f;
                bool clear = true;
                std::vector<PathPoint> centres;
                for (std::size_t i = 0; i < axle.size() && clear; ++i) {
                    const Pose& p = axle[i].pose;
                    const float kappaBack = i == 0 ? 0.0f : std::remainder(p.theta - axle[i - 1].pose.theta, 2.0f * kPi) / kStep;
                    const float k2 = -kappaBack; // forward sense
                    const float phiRef = std::atan(k2 * rig.drawbar) +
                                         std::asin(std::clamp(k2 * rig.towBehind / std::sqrt(1.0f + k2 * k2 * rig.drawbar * rig.drawbar), -1.0f, 1.0f));
                    phi += (phiRef - phi) * (1.0f - std::exp(-kHitchRate * kStep));
                    const float tanDelta = l1 * std::sin(phi) / (rig.drawbar + rig.towBehind * std::cos(phi));
                    const float theta2 = p.theta - kPi, theta1 = theta2 + phi;
                    const Vec2 f2 = facing(theta2), f1 = facing(theta1);
                    const Vec2 hitch = ground(p) + f2 * rig.drawbar;
                    const Vec2 centre = hitch + f1 * (rig.towBehind - rig.rearZ);
                    if (std::fabs(phiRef) > kMostHitch || std::fabs(tanDelta) > std::tan(lock)) {
                        clear = false;
                        if (!nearest) {
                            nearest = ground(p);
                            why = "the trailer cannot be backed into its place: the turns are too tight for the rig here";
                        }
                        break;
                    }
                    if (i % 2 == 0) {
                        const GroundBox tb = trailerBox(rig, ground(p), f2);
                        const GroundBox cb = bodyBox(centre, f1, truck.length, truck.width);
                        const float margin = glm::length(ground(p) - endAxle) < 2.0f * rig.drawbar ? 0.05f : 0.15f;
                        const GroundBox* hit = field.hit(tb, margin);
                        if (!hit) hit = field.hit(cb, margin);
                        if (hit) {
                            clear = false;
                            if (!nearest) {
                                nearest = ground(p);
                                why = "the trailer cannot be backed into its place: it meets " + hit->name + " here";
                            }
                        }
                    }
                    centres.push_back({{centre.x, centre.y, theta1}, true});
                }
                if (!clear) continue;
                // Hints for the trailer's axle up to the long straight; the autopilot backs
                // the rest of the way along the place's line.
                out.hints.push_back({level.spawn.position, true, false});
                const std::size_t straight = axle.size() - static_cast<std::size_t>(lengths * rig.drawbar / kStep);
                for (std::size_t i = 8; i < straight; i += 12) out.hints.push_back({ground(axle[i].pose), true, false});
                out.hints.push_back({pre, true, false});
                out.path = centres;
                return out;
            }
        }
    out.refusal = Refusal{why, nearest.value_or(place.pose.position)};
    return out;
}

} // namespace autopilot::plan
