/*
 * Turns a level into a list of oriented ground boxes and a grid of distances to them, so that a
 * planner can ask two kinds of question. The constructor does the heavy work in a fixed order:
 * pieces to boxes, boxes to blocked cells, blocked cells to distances. After that both queries
 * only read. `clearance` looks up one cell, which is cheap but rounded, while `hit` tests a whole
 * body box against the listed boxes and can name what is in the way. The course's edge is in no
 * list: the grid gets it as a ring of blocked cells, `hit` as a check of corners.
 */
#include "autopilot/plan_field.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autopilot/pilot_geometry.h"

namespace autopilot::plan {

using platform::Vec2;
using scenes::LevelData;

namespace {

// Sizes of the pieces as the course builds them (level_course.cpp).
constexpr float kCone = 0.5f, kPillar = 0.6f, kBarrier = 0.4f, kWall = 0.3f, kGatePost = 0.4f, kDockDepth = 3.0f;
constexpr float kKerbWidth = 0.3f, kRampWall = 0.25f, kDeckEdge = 0.3f;
/// The field has at most this many cells: a huge course gets coarser cells, never a huge field.
constexpr float kMostCells = 4.0e6f;

// A quarter turn that keeps the length, so a unit direction stays unit: (0, 1), heading 0, gives
// (1, 0).
Vec2 across(Vec2 along) { return {along.y, -along.x}; }

GroundBox box(Vec2 centre, float heading, float length, float width, std::string name)
{
    return {centre, detail::alongHeading(heading), length / 2, width / 2, std::move(name)};
}

// The box reaches half a width past both ends, so pieces that share an end point close the corner
// between them: 4 m at 0.3 m wide has a half length of 2.15. Ends that coincide get the direction
// (0, 1) instead of a division by zero.
GroundBox segment(Vec2 a, Vec2 b, float width, std::string name)
{
    const Vec2 d = b - a;
    const float len = glm::length(d);
    return {(a + b) * 0.5f, len > 1e-4f ? d / len : Vec2(0, 1), len / 2 + width / 2, width / 2, std::move(name)};
}

// The number in a name is the piece's index in its own list of the level. The order of adding also
// decides which box `hit` reports when several are too near.
void addPieces(const LevelData& level, std::vector<GroundBox>& out)
{
    using K = scenes::ObstacleKind;
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const auto& o = level.obstacles[i];
        const Vec2 p = o.pose.position, f = detail::alongHeading(o.pose.heading);
        const std::string n = std::to_string(i);
        switch (o.kind) {
        case K::Cone: out.push_back(box(p, o.pose.heading, kCone, kCone, "cone " + n)); break;
        case K::Pillar: out.push_back(box(p, o.pose.heading, kPillar, kPillar, "pillar " + n)); break;
        case K::Barrier: out.push_back(box(p, o.pose.heading, o.length, kBarrier, "barrier " + n)); break;
        case K::Wall: out.push_back(box(p, o.pose.heading, o.length, kWall, "wall " + n)); break;
        case K::Gate:
            // The length of a gate is its clear opening, so the posts stand outside it: a length
            // of 3 puts their centres 1.7 m from the middle and their inner faces at 1.5 m.
            for (float side : {-1.0f, 1.0f})
                out.push_back(box(p + across(f) * (side * (o.length + kGatePost) / 2), o.pose.heading, kGatePost, kGatePost,
                                  "gate " + n));
            break;
        // The position lies on one face of the dock, not at its centre: the box runs 3 m from
        // there along the heading, and the length is measured across.
        case K::Dock: out.push_back(box(p + f * (kDockDepth / 2), o.pose.heading, kDockDepth, o.length, "dock " + n)); break;
        }
    }
    for (std::size_t i = 0; i < level.parkedCars.size(); ++i) {
        const auto& c = level.parkedCars[i];
        const platform::Vec3 s = scenes::parkedSize(c.vehicle);
        out.push_back(box(c.pose.position, c.pose.heading, s.z, s.x, "parked vehicle " + std::to_string(i)));
    }
    // Traffic stands at either end of its path between its drives; the autopilot waits for it
    // to pass in between.
    for (std::size_t i = 0; i < level.traffic.size(); ++i) {
        const auto& t = level.traffic[i];
        const platform::Vec3 s = scenes::parkedSize(t.vehicle);
        const float heading = detail::headingOf(t.to - t.from);
        for (Vec2 at : {t.from, t.to}) out.push_back(box(at, heading, s.z, s.x, "traffic " + std::to_string(i)));
    }
    for (std::size_t i = 0; i < level.kerbs.size(); ++i)
        out.push_back(segment(level.kerbs[i].from, level.kerbs[i].to, kKerbWidth, "kerb " + std::to_string(i)));
    for (std::size_t i = 0; i < level.ramps.size(); ++i) {
        const auto& r = level.ramps[i];
        // The side walls stand outside the driving width: for a ramp 4 m wide their centres are
        // 2.125 m from the middle. The two ends stay open.
        const Vec2 f = detail::alongHeading(r.pose.heading);
        for (float side : {-1.0f, 1.0f})
            out.push_back(box(r.pose.position + across(f) * (side * (r.size.x + kRampWall) / 2), r.pose.heading, r.size.y,
                              kRampWall, "ramp " + std::to_string(i) + " side"));
    }
    // A deck's edges are a fall, except where a ramp's top meets one.
    for (std::size_t i = 0; i < level.decks.size(); ++i) {
        const auto& d = level.decks[i];
        const Vec2 f = detail::alongHeading(d.pose.heading), x = across(f);
        const Vec2 h = d.size * 0.5f;
        // The corners go round the deck in order, so each one and the next bound one edge.
        const Vec2 corners[4] = {d.pose.position + x * h.x + f * h.y, d.pose.position - x * h.x + f * h.y,
                                 d.pose.position - x * h.x - f * h.y, d.pose.position + x * h.x - f * h.y};
        for (int e = 0; e < 4; ++e) {
            const Vec2 a = corners[e], b = corners[(e + 1) % 4];
            const Vec2 dir = glm::normalize(b - a);
            const float len = glm::length(b - a);
            std::vector<std::pair<float, float>> gaps;
            for (const auto& r : level.ramps) {
                const Vec2 top = r.pose.position + detail::alongHeading(r.pose.heading) * (r.size.y / 2);
                const Vec2 rel = top - a;
                const float t = glm::dot(rel, dir), off = std::fabs(glm::dot(rel, across(dir)));
                const float half = r.size.x / 2 + kRampWall + 0.1f;
                // The ramp's top must lie within 0.6 m of the edge's line. The gap covers the
                // ramp, its side walls and 0.1 m more on each side, which leaves room for the 0.15
                // m by which an edge box reaches into it. A gap may hang over a corner of the
                // deck.
                if (off < 0.6f && t > -half && t < len + half) gaps.push_back({t - half, t + half});
            }
            std::sort(gaps.begin(), gaps.end());
            float start = 0.0f;
            // An empty gap at the far end makes the loop write the last stretch too. On a 10 m
            // edge with a gap from 3 to 7.7, the pieces are 0 to 3 and 7.7 to 10. The sweep relies
            // on the sorted order, and the maximum below merges gaps that overlap.
            gaps.push_back({len, len});
            for (const auto& [from, to] : gaps) {
                if (from > start) out.push_back(segment(a + dir * start, a + dir * from, kDeckEdge, "deck " + std::to_string(i) + " edge"));
                start = std::max(start, to);
            }
        }
    }
}

/// Squared distance transform of one row or column (Felzenszwalb and Huttenlocher).
void transform1d(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z)
{
    // Each sample is a parabola, and the result is their lower envelope: `v[k]` is the sample that
    // is lowest between `z[k]` and `z[k + 1]`. The caller's buffers need n entries for `v` and n +
    // 1 for `z`.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    for (int q = 1; q < n; ++q) {
        float s;
        for (;;) {
            const int p = v[static_cast<std::size_t>(k)];
            // Where the parabolas of q and p cross: zeros at 0 and 4 cross at 16 / 8 = 2. A
            // crossing at or before the start of p's stretch means p is hidden, and it is dropped.
            s = ((f[q] + static_cast<float>(q) * q) - (f[p] + static_cast<float>(p) * p)) / (2.0f * static_cast<float>(q - p));
            if (s > z[static_cast<std::size_t>(k)] || k == 0) break;
            --k;
        }
        if (s <= z[static_cast<std::size_t>(k)]) {
            v[0] = q;
            z[0] = -kInf;
            z[1] = kInf;
            k = 0;
            continue;
        }
        ++k;
        v[static_cast<std::size_t>(k)] = q;
        z[static_cast<std::size_t>(k)] = s;
        z[static_cast<std::size_t>(k) + 1] = kInf;
    }
    // Samples are read in rising order, so k only moves forward and the pass stays linear. The
    // infinite last boundary stops it.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<std::size_t>(k) + 1] < static_cast<float>(q)) ++k;
        const int p = v[static_cast<std::size_t>(k)];
        d[q] = static_cast<float>((q - p) * (q - p)) + f[p];
    }
}

} // namespace

// `forward` is stored as it comes and must be a unit vector.
GroundBox bodyBox(Vec2 centre, Vec2 forward, float length, float width)
{
    return {centre, forward, length / 2, width / 2, "the vehicle"};
}

bool overlaps(const GroundBox& a, const GroundBox& b, float margin)
{
    // For two rectangles their four side directions are enough: a gap along one of them proves
    // them apart. Near corners the margin is strict, as the gaps are measured per axis and not
    // diagonally.
    const Vec2 axes[4] = {a.along, across(a.along), b.along, across(b.along)};
    const Vec2 d = b.centre - a.centre;
    for (const Vec2& n : axes) {
        const float ra = a.halfAlong * std::fabs(glm::dot(a.along, n)) + a.halfAcross * std::fabs(glm::dot(across(a.along), n));
        const float rb = b.halfAlong * std::fabs(glm::dot(b.along, n)) + b.halfAcross * std::fabs(glm::dot(across(b.along), n));
        if (std::fabs(glm::dot(d, n)) >= ra + rb + margin) return false;
    }
    return true;
}

ObstacleField::ObstacleField(const LevelData& level) : mMin(level.courseMin), mMax(level.courseMax)
{
    addPieces(level, mBoxes);
    const Vec2 extent = mMax - mMin;
    // Cells are 0.1 m up to 40,000 square metres. A course of 400 by 400 m gets sqrt(160000 / 4e6)
    // = 0.2 m.
    mCell = std::max(0.1f, std::sqrt(extent.x * extent.y / kMostCells));
    mOrigin = mMin - Vec2(mCell);
    mWidth = static_cast<int>(std::ceil(extent.x / mCell)) + 3;
    mHeight = static_cast<int>(std::ceil(extent.y / mCell)) + 3;
    const std::size_t cells = static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight);
    // Large but finite: the transform subtracts samples, and infinity minus infinity would not be
    // a number.
    constexpr float kFar = 1e12f;
    std::vector<float> f(cells, kFar);
    auto blocked = [&](int ix, int iy) { f[static_cast<std::size_t>(iy) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(ix)] = 0.0f; };
    // The outer ring lies outside the course. Blocking it makes the edge count as an obstacle and
    // gives every row and column a zero to measure from.
    for (int ix = 0; ix < mWidth; ++ix) {
        blocked(ix, 0);
        blocked(ix, mHeight - 1);
    }
    for (int iy = 0; iy < mHeight; ++iy) {
        blocked(0, iy);
        blocked(mWidth - 1, iy);
    }
    const float half = mCell * 0.5f;
    for (const GroundBox& b : mBoxes) {
        const Vec2 x = across(b.along);
        // The upright rectangle around the turned box, plus a cell, limits the cells to test.
        // Clamping keeps pieces that reach off the course within the grid.
        const float rx = b.halfAlong * std::fabs(b.along.x) + b.halfAcross * std::fabs(x.x) + mCell;
        const float ry = b.halfAlong * std::fabs(b.along.y) + b.halfAcross * std::fabs(x.y) + mCell;
        const int x0 = std::clamp(static_cast<int>((b.centre.x - rx - mOrigin.x) / mCell), 0, mWidth - 1);
        const int x1 = std::clamp(static_cast<int>((b.centre.x + rx - mOrigin.x) / mCell) + 1, 0, mWidth - 1);
        const int y0 = std::clamp(static_cast<int>((b.centre.y - ry - mOrigin.y) / mCell), 0, mHeight - 1);
        const int y1 = std::clamp(static_cast<int>((b.centre.y + ry - mOrigin.y) / mCell) + 1, 0, mHeight - 1);
        for (int iy = y0; iy <= y1; ++iy)
            for (int ix = x0; ix <= x1; ++ix) {
                // The cell's centre is tested against the box grown by half a cell, so a piece
                // thinner than a cell still marks some.
                const Vec2 c = mOrigin + Vec2((static_cast<float>(ix) + 0.5f) * mCell, (static_cast<float>(iy) + 0.5f) * mCell);
                const Vec2 d = c - b.centre;
                if (std::fabs(glm::dot(d, b.along)) <= b.halfAlong + half && std::fabs(glm::dot(d, x)) <= b.halfAcross + half)
                    blocked(ix, iy);
            }
    }
    // Exact squared distances in cells, columns then rows.
    const int n = std::max(mWidth, mHeight);
    std::vector<int> v(static_cast<std::size_t>(n) + 1);
    std::vector<float> z(static_cast<std::size_t>(n) + 2), in(static_cast<std::size_t>(n)), out(static_cast<std::size_t>(n));
    // The column pass leaves squared distances along y, and the row pass adds those along x: 3
    // cells across and 4 up give 9 + 16 = 25, so 5 cells.
    for (int ix = 0; ix < mWidth; ++ix) {
        for (int iy = 0; iy < mHeight; ++iy) in[static_cast<std::size_t>(iy)] = f[static_cast<std::size_t>(iy * mWidth + ix)];
        transform1d(in.data(), out.data(), mHeight, v, z);
        for (int iy = 0; iy < mHeight; ++iy) f[static_cast<std::size_t>(iy * mWidth + ix)] = out[static_cast<std::size_t>(iy)];
    }
    mDistance.resize(cells);
    for (int iy = 0; iy < mHeight; ++iy) {
        const float* row = f.data() + static_cast<std::size_t>(iy) * static_cast<std::size_t>(mWidth);
        transform1d(row, out.data(), mWidth, v, z);
        // One cell is taken off because distances run between cell centres: 5 cells of 0.1 m count
        // as 0.4 m. Blocked cells would come out negative and are held at 0.
        for (int ix = 0; ix < mWidth; ++ix)
            mDistance[static_cast<std::size_t>(iy * mWidth + ix)] = std::max(0.0f, (std::sqrt(out[static_cast<std::size_t>(ix)]) - 1.0f) * mCell);
    }
}

float ObstacleField::clearance(Vec2 p) const
{
    // Rounding down, not towards zero, turns a point just below the origin into -1, which the
    // check rejects.
    const int ix = static_cast<int>(std::floor((p.x - mOrigin.x) / mCell));
    const int iy = static_cast<int>(std::floor((p.y - mOrigin.y) / mCell));
    if (ix < 0 || iy < 0 || ix >= mWidth || iy >= mHeight) return 0.0f;
    return mDistance[static_cast<std::size_t>(iy * mWidth + ix)];
}

const GroundBox* ObstacleField::hit(const GroundBox& b, float margin) const
{
    // Static, so the returned pointer outlives the call. Other results point into `mBoxes` and
    // last only as long as the field.
    static const GroundBox edge{{0.0f, 0.0f}, {0.0f, 1.0f}, 0.0f, 0.0f, "the course's edge"};
    const Vec2 x = across(b.along);
    for (float sa : {-1.0f, 1.0f})
        for (float sx : {-1.0f, 1.0f}) {
            // The course is an upright rectangle, so a box with all four corners inside lies
            // wholly inside.
            const Vec2 c = b.centre + b.along * (sa * b.halfAlong) + x * (sx * b.halfAcross);
            if (c.x < mMin.x + margin || c.y < mMin.y + margin || c.x > mMax.x - margin || c.y > mMax.y - margin) return &edge;
        }
    for (const GroundBox& o : mBoxes)
        if (overlaps(b, o, margin)) return &o;
    return nullptr;
}

} // namespace autopilot::plan
