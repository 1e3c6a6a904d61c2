#include "autopilot/route_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <unordered_map>

#include "autopilot/pilot_geometry.h"
#include "autopilot/plan_field.h"
#include "autopilot/trailer_route.h"
#include "platform/strings.h"

namespace autopilot {

using platform::Vec2;
using plan::Pose;
using scenes::LevelData;
using scenes::VehicleSpec;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kHeadings = 72; // 5 degree bins
constexpr float kCell = 0.5f;
/// A search that has expanded this many poses gives up: a hostile level never hangs the game.
constexpr int kMostExpansions = 120000;
/// The way is checked every this many metres.
constexpr float kCheckStep = 0.3f;
/// Poses expanded after a first way in with a change of gear, looking for one without.
constexpr int kLookFurther = 3000;
constexpr int kWideExpansions = 8000;

/// The vehicle as the planner sees it: the rear axle is its reference point.
struct Shape {
    float wheelbase = 2.6f, rearZ = -1.3f, length = 4.3f, width = 1.8f;
    float radius = 5.0f; // planned turning radius of the rear axle
    bool heavy = false;
    int circles = 4;
    float circleRadius = 1.0f;
};

Shape shapeOf(const VehicleSpec& v, float radiusFactor)
{
    Shape s;
    s.wheelbase = detail::wheelbaseOf(v);
    s.rearZ = v.rearZ;
    s.length = v.length;
    s.width = v.width;
    s.heavy = v.kind != game::VehicleType::Car;
    // The lock the controller gives at walking pace, a little under its full input.
    const float lock = std::max(10.0f, v.MaxSteerInput - 2.0f) * platform::kDegToRad;
    s.radius = radiusFactor * s.wheelbase / std::tan(lock);
    s.circles = std::clamp(static_cast<int>(std::ceil(2.0f * s.length / s.width)), 2, 16);
    const float half = s.length / (2.0f * static_cast<float>(s.circles));
    s.circleRadius = std::sqrt(0.25f * s.width * s.width + half * half);
    return s;
}

Vec2 ground(const Pose& p) { return {p.x, p.y}; }
Vec2 facing(const Pose& p) { return {std::cos(p.theta), std::sin(p.theta)}; }
/// Game headings face +z at 0 and +x at 90; the planner's angles run anticlockwise from +x.
float thetaOf(float heading) { return (90.0f - heading) * platform::kDegToRad; }
Vec2 bodyCentre(const Shape& s, const Pose& rear) { return ground(rear) - facing(rear) * s.rearZ; }
Pose rearPose(const Shape& s, Vec2 centre, float heading)
{
    const float t = thetaOf(heading);
    const Vec2 c = centre + Vec2(std::cos(t), std::sin(t)) * s.rearZ;
    return {c.x, c.y, t};
}

float wrap(float a)
{
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

/// Where the search must bring the vehicle: a pose in line with the place, from which the
/// last stretch runs straight in (forward or in reverse).
struct Goal {
    Pose rear;
    Vec2 centre{0.0f};
    bool reverse = false; // the gear of the last stretch
    bool kerbside = false;
};

struct Node {
    Pose pose;
    float g = 0.0f;
    int parent = -1;
    float kappa = 0.0f;
    float step = 0.0f; // signed metres from the parent
};

class Search {
public:
    Search(const plan::ObstacleField& field, const Shape& shape, const LevelData& level, bool tight)
        : mField(field), mShape(shape), mLevel(level)
    {
        mOpenMargin = tight ? 0.1f : shape.heavy ? 0.4f : 0.3f;
        mStep = shape.heavy ? 1.5f : 1.0f;
        mReverseCost = 2.5f;
        mGearCost = shape.heavy ? 12.0f : 6.0f;
    }

    /// A rig with a trailer is planned forward only: the trailer is backed by its own plan.
    void forwardOnly(bool on) { mForwardOnly = on; }

    /// Close margins only in the place's mouth, where the last stretch begins.
    bool nearPlace(Vec2 bodyCentre) const
    {
        return glm::length(bodyCentre - mLevel.parkPlace.pose.position) < 0.5f * mLevel.parkPlace.size.y + 0.6f * mShape.length;
    }

    /// The footprint at `rear` keeps its margin from every obstacle.
    bool free(const Pose& rear) const
    {
        const Vec2 f = facing(rear);
        const Vec2 c = bodyCentre(mShape, rear);
        const float margin = nearPlace(c) ? 0.1f : mOpenMargin;
        const float n = static_cast<float>(mShape.circles);
        for (int i = 0; i < mShape.circles; ++i) {
            const Vec2 p = c + f * (mShape.length * ((static_cast<float>(i) + 0.5f) / n - 0.5f));
            if (mField.clearance(p) < mShape.circleRadius + margin) return false;
        }
        return true;
    }

    bool freeAlong(Pose from, float kappa, float s) const
    {
        const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(s) / kCheckStep)));
        for (int i = 1; i <= n; ++i)
            if (!free(plan::drive(from, kappa, s * static_cast<float>(i) / static_cast<float>(n)))) return false;
        return true;
    }

    /// Cells of the ground grid the body's centre line can pass (half its width clear), with
    /// the distance from each to `goal` round the obstacles.
    void distancesTo(Vec2 goal, bool strict = false)
    {
        mMin = mField.min();
        mW = static_cast<int>(std::ceil((mField.max().x - mMin.x) / kCell)) + 1;
        mH = static_cast<int>(std::ceil((mField.max().y - mMin.y) / kCell)) + 1;
        mDist.assign(static_cast<std::size_t>(mW) * static_cast<std::size_t>(mH), std::numeric_limits<float>::infinity());
        mPass.assign(mDist.size(), 0);
        // Strict: as wide as the search's own footprint and margin need, outside the place's mouth.
        const float loose = 0.5f * mShape.width, tight = mShape.circleRadius + mOpenMargin;
        for (int iy = 0; iy < mH; ++iy)
            for (int ix = 0; ix < mW; ++ix) {
                const Vec2 c = cellCentre(ix, iy);
                const float need = strict && !nearPlace(c) ? tight : loose;
                mPass[index(ix, iy)] = mField.clearance(c) >= need ? 1 : 0;
            }
        flood(goal, mDist);
    }

    /// Distances from `from` over the passable cells.
    void flood(Vec2 from, std::vector<float>& dist) const
    {
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        const int g = cellOf(from);
        if (g < 0) return;
        dist[static_cast<std::size_t>(g)] = 0.0f;
        open.push({0.0f, g});
        while (!open.empty()) {
            const auto [d, i] = open.top();
            open.pop();
            if (d > dist[static_cast<std::size_t>(i)]) continue;
            const int ix = i % mW, iy = i / mW;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dy) continue;
                    const int nx = ix + dx, ny = iy + dy;
                    if (nx < 0 || ny < 0 || nx >= mW || ny >= mH || !mPass[index(nx, ny)]) continue;
                    const float nd = d + kCell * ((dx && dy) ? 1.41421f : 1.0f);
                    float& slot = dist[index(nx, ny)];
                    if (nd < slot) {
                        slot = nd;
                        open.push({nd, static_cast<int>(index(nx, ny))});
                    }
                }
        }
    }

    float distanceAt(Vec2 p) const
    {
        const int i = cellOf(p);
        return i < 0 ? std::numeric_limits<float>::infinity() : mDist[static_cast<std::size_t>(i)];
    }

    /// The cell reachable from `start` that comes nearest to `goal`: where the way ends.
    Vec2 blockedAt(Vec2 start, Vec2 goal) const
    {
        std::vector<float> fromStart(mDist.size(), std::numeric_limits<float>::infinity());
        flood(start, fromStart);
        Vec2 best = start;
        float bestDistance = glm::length(goal - start);
        for (int i = 0; i < static_cast<int>(fromStart.size()); ++i) {
            if (!std::isfinite(fromStart[static_cast<std::size_t>(i)])) continue;
            const Vec2 c = cellCentre(i % mW, i / mW);
            const float d = glm::length(goal - c);
            if (d < bestDistance) {
                bestDistance = d;
                best = c;
            }
        }
        return best;
    }

    float heuristic(const Pose& p, const Goal& goal) const
    {
        const float d = distanceAt(ground(p));
        if (d > 3.0f * mShape.radius + 15.0f) return d;
        float rs = 0.0f;
        if (auto path = plan::shortestReedsShepp(p, goal.rear, mShape.radius)) rs = path->length();
        return std::max(d, rs);
    }

    /// What driving `path` from a node last moved by `lastStep` costs: reverse is slow, each
    /// change of gear a stop, and arriving in the other gear than the last stretch's one more.
    float shotCost(const plan::RsPath& path, float lastStep, const Goal& goal) const
    {
        // At the start the vehicle stands in drive.
        float cost = 0.0f;
        bool back = lastStep < 0.0f;
        for (int i = 0; i < path.count; ++i) {
            const auto& seg = path.segments[static_cast<std::size_t>(i)];
            cost += std::fabs(seg.length) * ((seg.length < 0 ? mReverseCost : 1.0f) + (seg.kind == plan::RsSegment::Kind::Straight ? 0.0f : 0.3f));
            if ((seg.length < 0) != back) cost += mGearCost;
            back = seg.length < 0;
        }
        if (back != goal.reverse) cost += mGearCost;
        return cost;
    }

    /// The cheapest of the shortest paths from `p` to the goal that keeps clear, with its cost.
    std::optional<std::pair<plan::RsPath, float>> shot(const Pose& p, float lastStep, const Goal& goal) const
    {
        auto paths = plan::reedsSheppPaths(p, goal.rear, mShape.radius, mForwardOnly);
        std::vector<std::pair<float, std::size_t>> order;
        for (std::size_t k = 0; k < paths.size(); ++k) order.push_back({shotCost(paths[k], lastStep, goal), k});
        std::sort(order.begin(), order.end());
        for (std::size_t k = 0; k < std::min<std::size_t>(order.size(), 6); ++k) {
            const plan::RsPath& path = paths[order[k].second];
            const auto points = plan::samplePath(p, path, mShape.radius, kCheckStep);
            const bool clear = std::all_of(points.begin(), points.end(), [&](const plan::PathPoint& q) { return free(q.pose); });
            if (clear) return std::pair{path, order[k].first};
        }
        return std::nullopt;
    }

    struct Outcome {
        std::vector<plan::PathPoint> rearPath; // rear-axle poses every quarter metre
        float cost = 0.0f;
        int expansions = 0;
        bool found = false;
        Vec2 nearest{0.0f}; // the explored pose nearest the goal
    };

    Outcome run(const Pose& start, const Goal& goal, int budget)
    {
        Outcome out;
        std::vector<Node> nodes;
        std::unordered_map<std::int64_t, int> best;
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        nodes.push_back({start, 0.0f, -1, 0.0f, 0.0f});
        open.push({heuristic(start, goal), 0});
        best[key(start)] = 0;
        float nearest = std::numeric_limits<float>::infinity();
        const float kappas[5] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
        // A shot with a change of gear or in reverse is kept while the search looks a little
        // further for one without: a clean arrival is what the follower drives best.
        struct Kept {
            float total;
            int node;
            plan::RsPath path;
        };
        std::optional<Kept> kept;
        int keptAt = 0;
        auto finish = [&](int node, const plan::RsPath& path, float total) {
            out.found = true;
            out.cost = total;
            out.rearPath = unwind(nodes, node);
            for (const auto& q : plan::samplePath(nodes[static_cast<std::size_t>(node)].pose, path, mShape.radius, 0.25f))
                out.rearPath.push_back(q);
            return out;
        };
        while (!open.empty() && out.expansions < budget) {
            if (kept && (open.top().first > kept->total || out.expansions - keptAt > kLookFurther))
                return finish(kept->node, kept->path, kept->total);
            const int at = open.top().second;
            open.pop();
            const Node node = nodes[static_cast<std::size_t>(at)];
            const auto found = best.find(key(node.pose));
            if (found != best.end() && found->second != at) continue; // a better one replaced it
            ++out.expansions;
            const float h = distanceAt(ground(node.pose));
            if (h < nearest) {
                nearest = h;
                out.nearest = bodyCentre(mShape, node.pose);
            }
            if (h < 3.0f * mShape.radius + 20.0f || out.expansions % 10 == 1) {
                if (auto hit = shot(node.pose, node.step, goal)) {
                    const float total = node.g + hit->second;
                    // No change of gear and no reverse: nothing better to wait for.
                    if (hit->second <= 1.3f * hit->first.length() + 0.5f) return finish(at, hit->first, total);
                    if (!kept || total < kept->total) {
                        if (!kept) keptAt = out.expansions;
                        kept = Kept{total, at, hit->first};
                    }
                }
            }
            for (float dir : {1.0f, -1.0f})
                for (float k : kappas) {
                    if (dir < 0 && mForwardOnly) continue;
                    const float kappa = k / mShape.radius;
                    const float s = dir * mStep;
                    if (!freeAlong(node.pose, kappa, s)) continue;
                    Pose next = plan::drive(node.pose, kappa, s);
                    next.theta = wrap(next.theta);
                    float g = node.g + mStep * (dir < 0 ? mReverseCost : 1.0f) + 0.3f * mStep * std::fabs(k) +
                              0.5f * std::fabs(kappa - node.kappa) * mShape.radius;
                    if (node.parent >= 0 && (node.step < 0) != (s < 0)) g += mGearCost;
                    if (at == 0 && s < 0) g += mGearCost; // it starts in drive
                    const std::int64_t id = key(next);
                    const auto it = best.find(id);
                    if (it != best.end() && nodes[static_cast<std::size_t>(it->second)].g <= g) continue;
                    const float hn = heuristic(next, goal);
                    if (!std::isfinite(hn)) continue;
                    nodes.push_back({next, g, at, kappa, s});
                    const int idx = static_cast<int>(nodes.size()) - 1;
                    best[id] = idx;
                    open.push({g + 1.3f * hn, idx});
                }
        }
        if (kept) return finish(kept->node, kept->path, kept->total);
        return out;
    }

private:
    std::vector<plan::PathPoint> unwind(const std::vector<Node>& nodes, int at) const
    {
        std::vector<int> chain;
        for (int i = at; i > 0; i = nodes[static_cast<std::size_t>(i)].parent) chain.push_back(i);
        std::reverse(chain.begin(), chain.end());
        std::vector<plan::PathPoint> out{{nodes[0].pose, false}};
        for (int i : chain) {
            const Node& n = nodes[static_cast<std::size_t>(i)];
            const Pose from = nodes[static_cast<std::size_t>(n.parent)].pose;
            const int parts = std::max(1, static_cast<int>(std::ceil(std::fabs(n.step) / 0.25f)));
            for (int j = 1; j <= parts; ++j)
                out.push_back({plan::drive(from, n.kappa, n.step * static_cast<float>(j) / static_cast<float>(parts)), n.step < 0});
        }
        if (out.size() > 1) out[0].reverse = out[1].reverse;
        return out;
    }

    std::int64_t key(const Pose& p) const
    {
        const auto ix = static_cast<std::int64_t>(std::floor((p.x - mField.min().x) / kCell)) + 4096;
        const auto iy = static_cast<std::int64_t>(std::floor((p.y - mField.min().y) / kCell)) + 4096;
        auto it = static_cast<std::int64_t>(std::lround(wrap(p.theta) / (2 * kPi) * kHeadings));
        it = ((it % kHeadings) + kHeadings) % kHeadings;
        return (ix << 32) | (iy << 8) | it;
    }
    std::size_t index(int ix, int iy) const { return static_cast<std::size_t>(iy) * static_cast<std::size_t>(mW) + static_cast<std::size_t>(ix); }
    Vec2 cellCentre(int ix, int iy) const { return mMin + Vec2((static_cast<float>(ix) + 0.5f) * kCell, (static_cast<float>(iy) + 0.5f) * kCell); }
    int cellOf(Vec2 p) const
    {
        const int ix = static_cast<int>(std::floor((p.x - mMin.x) / kCell)), iy = static_cast<int>(std::floor((p.y - mMin.y) / kCell));
        if (ix < 0 || iy < 0 || ix >= mW || iy >= mH) return -1;
        return static_cast<int>(index(ix, iy));
    }

    const plan::ObstacleField& mField;
    Shape mShape;
    const LevelData& mLevel;
    float mOpenMargin = 0.3f, mStep = 1.0f, mReverseCost = 2.5f, mGearCost = 6.0f;
    bool mForwardOnly = false;
    Vec2 mMin{0.0f};
    int mW = 0, mH = 0;
    std::vector<float> mDist;
    std::vector<unsigned char> mPass;
};

std::string metres(float v) { return platform::format("%.2f", v); }

/// A place between two parked vehicles in line with it and a kerb along it: entered the way a
/// driver is taught (kerbside.h) from a lane point alongside the vehicle in front.
std::optional<Goal> kerbsideGoal(const LevelData& level, const Shape& shape, const plan::ObstacleField& field)
{
    const auto& place = level.parkPlace;
    const Vec2 along = detail::alongHeading(place.pose.heading), across{along.y, -along.x};
    const scenes::ParkedCarData* front = nullptr;
    bool behind = false;
    for (const auto& c : level.parkedCars) {
        const Vec2 d = c.pose.position - place.pose.position;
        const float a = glm::dot(d, along), x = glm::dot(d, across);
        const float half = 0.5f * scenes::parkedSize(c.vehicle).z;
        if (std::fabs(x) > 0.5f * place.size.x || std::fabs(platform::deltaAngle(c.pose.heading, place.pose.heading)) > 10.0f) continue;
        const float gap = std::fabs(a) - half - 0.5f * place.size.y;
        if (gap < -0.05f || gap > 1.0f) continue;
        if (a > 0) front = &c;
        else behind = true;
    }
    bool kerb = false;
    for (const auto& k : level.kerbs) {
        const Vec2 d = glm::normalize(k.to - k.from + Vec2(1e-6f));
        if (std::fabs(glm::dot(d, along)) > 0.98f && std::fabs(glm::dot(0.5f * (k.from + k.to) - place.pose.position, across)) < place.size.x + 1.0f)
            kerb = true;
    }
    if (!front || !behind || !kerb) return std::nullopt;
    // Alongside the vehicle in front, a metre out from it and a vehicle length past its front.
    const Vec2 rel = front->pose.position - place.pose.position;
    const float frontEnd = glm::dot(rel, along) + 0.5f * scenes::parkedSize(front->vehicle).z;
    const float out = 0.5f * scenes::parkedSize(front->vehicle).x + 1.0f + 0.5f * shape.width;
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 centre = place.pose.position + along * (frontEnd + shape.length) + across * (glm::dot(rel, across) + side * out);
        const Pose rear = rearPose(shape, centre, place.pose.heading);
        if (field.hit(plan::bodyBox(centre, along, shape.length, shape.width), 0.3f)) continue;
        return Goal{rear, centre, true, true};
    }
    return std::nullopt;
}

/// Poses in line with the place from which the last stretch runs in clear: forward from
/// behind it, or in reverse from ahead of it, nearer ones only when farther ones are blocked.
template <typename Free>
std::vector<Goal> placeGoals(const LevelData& level, const Shape& shape, const plan::ObstacleField& field,
                             const plan::GroundBox*& blocker, bool rig, Free free)
{
    std::vector<Goal> out;
    const auto& place = level.parkPlace;
    const Vec2 along = detail::alongHeading(place.pose.heading);
    for (bool reverse : {false, true}) {
        if (reverse && rig) continue;
        int found = 0;
        // A long last stretch lets the vehicle settle on the place's line before it arrives;
        // a trailer lines up behind its truck only after some two lengths of the rig.
        const std::vector<float> reach = rig ? std::vector<float>{4.0f, 3.0f, 2.5f, 2.0f}
                                         : reverse ? std::vector<float>{1.5f, 1.0f, 0.75f, 0.5f}
                                                   : std::vector<float>{3.0f, 2.0f, 1.5f, 1.0f, 0.75f, 0.5f};
        for (float lengths : reach) {
            const float d0 = lengths * shape.length + (shape.heavy ? 1.0f : 0.5f);
            const Vec2 start = place.pose.position + along * (reverse ? d0 : -d0);
            bool clear = true;
            for (float t = 0.0f; t <= d0 + 1e-3f; t += 0.25f) {
                const Vec2 c = start + along * (reverse ? -t : t);
                if (const plan::GroundBox* b = field.hit(plan::bodyBox(c, along, shape.length, shape.width), 0.05f)) {
                    clear = false;
                    if (!blocker) blocker = b;
                    break;
                }
            }
            const Pose rear = rearPose(shape, start, place.pose.heading);
            if (!clear || !free(rear)) continue;
            out.push_back({rear, start, reverse, false});
            // The three longest clear ones: a nearer one may be reached without a change of gear.
            if (++found == 3) break;
        }
    }
    return out;
}

/// Hints from a planned way: the body's centre every few metres, a change of gear at each cusp.
std::vector<scenes::RouteHint> hintsFor(const std::vector<plan::PathPoint>& centres, const Goal& goal)
{
    std::vector<scenes::RouteHint> hints;
    if (centres.size() < 2) return hints;
    float total = 0.0f;
    for (std::size_t i = 1; i < centres.size(); ++i) total += glm::length(ground(centres[i].pose) - ground(centres[i - 1].pose));
    const float spacing = std::max(1.5f, total / 90.0f);
    if (centres[1].reverse) hints.push_back({ground(centres[0].pose), true, false});
    float run = 0.0f;
    for (std::size_t i = 1; i < centres.size(); ++i) {
        run += glm::length(ground(centres[i].pose) - ground(centres[i - 1].pose));
        const bool last = i + 1 == centres.size();
        const bool cusp = !last && centres[i + 1].reverse != centres[i].reverse;
        if (run < spacing && !cusp && !last) continue;
        run = 0.0f;
        const bool gear = last ? goal.reverse : cusp ? centres[i + 1].reverse : centres[i].reverse;
        hints.push_back({ground(centres[i].pose), gear, last && goal.kerbside});
    }
    return hints;
}


/// The search for the vehicle's own route (a rig's: forward only, its trailer checked along it).
PlannedRoute searchRoute(const LevelData& level, const VehicleSpec& vehicle, const plan::ObstacleField& field, bool rig);

} // namespace

PlannedRoute planRoute(const LevelData& level, const VehicleSpec& vehicle)
{
    PlannedRoute out;
    const plan::ObstacleField field(level);
    const auto& place = level.parkPlace;
    const std::string name = vehicle.name.empty() ? std::string("the vehicle") : vehicle.name;
    if (place.size.x < vehicle.width + 0.1f || place.size.y < vehicle.length + 0.1f) {
        out.refusal = Refusal{platform::format("the place (%s x %s m) is smaller than the %s (%s x %s m)", metres(place.size.x).c_str(),
                                               metres(place.size.y).c_str(), name.c_str(), metres(vehicle.width).c_str(),
                                               metres(vehicle.length).c_str()),
                              place.pose.position};
        return out;
    }
    const Vec2 spawnForward = detail::alongHeading(level.spawn.heading);
    if (const plan::GroundBox* b = field.hit(plan::bodyBox(level.spawn.position, spawnForward, vehicle.length, vehicle.width), 0.0f)) {
        out.refusal = Refusal{"the start stands inside " + b->name, level.spawn.position};
        return out;
    }
    const Vec2 placeForward = detail::alongHeading(place.pose.heading);
    if (const plan::GroundBox* b = field.hit(plan::bodyBox(place.pose.position, placeForward, vehicle.length, vehicle.width), 0.0f)) {
        out.refusal = Refusal{"the place is blocked by " + b->name, b->name == "the course's edge" ? place.pose.position : b->centre};
        return out;
    }

    // Wide turns and margins first, for a route easy to follow; tighter ones where the level needs them.
    if (!level.trailer) return searchRoute(level, vehicle, field, false);

    const plan::Rig rig = plan::rigOf(vehicle);
    const auto& trailerPlace = level.trailerPlace ? *level.trailerPlace : place;
    if (trailerPlace.size.x < rig.width + 0.1f || trailerPlace.size.y < rig.length + 0.1f) {
        out.refusal = Refusal{platform::format("the trailer's place (%s x %s m) is smaller than the trailer (%s x %s m)",
                                               metres(trailerPlace.size.x).c_str(), metres(trailerPlace.size.y).c_str(),
                                               metres(rig.width).c_str(), metres(rig.length).c_str()),
                              trailerPlace.pose.position};
        return out;
    }
    const Vec2 trailerAxle = level.spawn.position + spawnForward * (rig.rearZ - rig.towBehind - rig.drawbar);
    if (const plan::GroundBox* b = field.hit(plan::trailerBox(rig, trailerAxle, spawnForward), 0.0f)) {
        out.refusal = Refusal{"the trailer starts inside " + b->name, trailerAxle};
        return out;
    }
    // Pulled into its place, or backed in (a dock).
    PlannedRoute pulled = searchRoute(level, vehicle, field, true);
    if (pulled.found()) return pulled;
    PlannedRoute backed = plan::backTrailerRoute(level, vehicle, field);
    backed.expansions += pulled.expansions;
    return backed;
}

namespace {

PlannedRoute searchRoute(const LevelData& level, const VehicleSpec& vehicle, const plan::ObstacleField& field, bool rig)
{
    PlannedRoute out;
    const auto& place = level.parkPlace;
    const std::string name = vehicle.name.empty() ? std::string("the vehicle") : vehicle.name;
    // A route far longer than the way round the obstacles went round a gap it could have taken
    // with tighter margins: those are tried too and the shorter route kept.
    constexpr std::pair<float, bool> kTries[] = {{1.25f, false}, {1.25f, true}, {1.1f, true}};
    float bestCost = std::numeric_limits<float>::infinity();
    float direct = std::numeric_limits<float>::infinity();
    for (const auto& [factor, tight] : kTries) {
        const Shape shape = shapeOf(vehicle, factor);
        Search search(field, shape, level, tight);
        const plan::GroundBox* blocker = nullptr;
        std::vector<Goal> goals;
        if (auto k = kerbsideGoal(level, shape, field)) goals.push_back(*k);
        else goals = placeGoals(level, shape, field, blocker, rig, [&](const Pose& p) { return search.free(p); });
        search.forwardOnly(rig);
        if (goals.empty()) {
            if (!tight || std::isfinite(bestCost)) continue;
            out.refusal = Refusal{"the way into the place is blocked by " + (blocker ? blocker->name : std::string("the course")),
                                  blocker && blocker->name != "the course's edge" ? blocker->centre : place.pose.position};
            return out;
        }
        const Pose start = rearPose(shape, level.spawn.position, level.spawn.heading);
        float tryLength = std::numeric_limits<float>::infinity();
        for (const Goal& goal : goals) {
            search.distancesTo(ground(goal.rear));
            direct = std::min(direct, search.distanceAt(ground(start)) + glm::length(goal.centre - place.pose.position));
            if (!tight && std::isfinite(search.distanceAt(ground(start)))) {
                // The wide margins only where they leave a way about as short as the narrowest.
                const float narrowest = search.distanceAt(ground(start));
                search.distancesTo(ground(goal.rear), true);
                if (!(search.distanceAt(ground(start)) < 1.2f * narrowest + 5.0f)) continue;
            }
            if (!std::isfinite(search.distanceAt(ground(start)))) {
                if (std::isfinite(bestCost)) continue;
                out.refusal = Refusal{"the route is blocked here: no way wide enough for the " + name,
                                      search.blockedAt(ground(start), ground(goal.rear))};
                continue;
            }
            // The wide try gets a short budget: where it needs long, the tight one does better.
            Search::Outcome o = search.run(start, goal, tight ? kMostExpansions : kWideExpansions);
            out.expansions += o.expansions;
            if (!o.found) {
                if (std::isfinite(bestCost)) continue;
                out.refusal = Refusal{"no way into the place for the " + name + ": it cannot turn in the room here", o.nearest};
                continue;
            }
            if (rig) {
                std::vector<plan::PathPoint> whole = o.rearPath;
                const Vec2 along = detail::alongHeading(place.pose.heading);
                for (float t = 0.25f; t <= glm::length(goal.centre - place.pose.position); t += 0.25f) {
                    const Vec2 p = ground(goal.rear) + along * t;
                    whole.push_back({{p.x, p.y, goal.rear.theta}, false});
                }
                if (auto at = plan::trailerHitAlong(plan::rigOf(vehicle), whole, field, tight ? 0.05f : 0.15f)) {
                    if (!std::isfinite(bestCost)) out.refusal = Refusal{"the trailer cuts into something here on the way in", *at};
                    continue;
                }
            }
            // The last stretch is what the follower drives best, straight into the place: a long
            // one costs little, in either gear.
            const float cost = o.cost + glm::length(goal.centre - place.pose.position) * 0.7f;
            if (cost >= bestCost) continue;
            bestCost = cost;
            std::vector<plan::PathPoint> centres;
            for (const auto& q : o.rearPath) {
                const Vec2 c = bodyCentre(shape, q.pose);
                centres.push_back({{c.x, c.y, q.pose.theta}, q.reverse});
            }
            out.hints = hintsFor(centres, goal);
            out.path = centres;
            out.refusal.reset();
            tryLength = glm::length(goal.centre - place.pose.position);
            for (std::size_t i = 1; i < centres.size(); ++i) tryLength += glm::length(ground(centres[i].pose) - ground(centres[i - 1].pose));
        }
        if (tryLength < 1.2f * direct + 5.0f) break;
    }
    if (std::isfinite(bestCost)) out.refusal.reset();
    return out;
}

} // namespace

PlannedRoute withPlannedHints(LevelData& level, const VehicleSpec& vehicle)
{
    PlannedRoute route = planRoute(level, vehicle);
    if (route.found()) level.path = route.hints;
    return route;
}

} // namespace autopilot
