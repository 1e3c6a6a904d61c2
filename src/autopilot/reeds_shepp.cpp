/*
 * Finds the paths between two poses by solving them on circles of radius 1. `reedsSheppPaths`
 * moves the goal into the start's frame and divides by the radius, `candidates` runs each solver
 * through `family` to collect words, and the words are scaled back, driven with `drive`, checked
 * and sorted by length. The sign of a length is the gear throughout: positive forward, negative
 * reverse. A finished path holds only kinds and lengths, so `poseAlong` and `samplePath` need the
 * same start and radius that it was made with.
 */
#include "autopilot/reeds_shepp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Shortest paths for a vehicle that turns no tighter than a radius and may reverse: the word
// families of arcs (C) and straights (S) of Reeds and Shepp, CSC, CCC, CCCC, CCSC and CCSCC,
// each with its mirror images in time and in the line of travel. Every candidate is driven
// from the start and kept only when it ends on the goal, so a family that has no solution for
// a pose can never give a wrong path.
namespace autopilot::plan {

namespace {

constexpr double kPi = std::numbers::pi;
using Kind = RsSegment::Kind;

// Wraps an angle to between -pi and pi. `fmod` keeps the sign of its input, hence a correction on
// either side: 3.5 becomes about -2.78. The solvers read the sign as the gear, so three quarters
// of a turn forward becomes a quarter in reverse.
double mod2pi(double a)
{
    double v = std::fmod(a, 2.0 * kPi);
    if (v < -kPi) v += 2.0 * kPi;
    else if (v > kPi) v -= 2.0 * kPi;
    return v;
}

void polar(double x, double y, double& r, double& theta)
{
    r = std::sqrt(x * x + y * y);
    theta = std::atan2(y, x);
}

/// A candidate in unit-radius lengths (radians for arcs).
struct Word {
    std::array<Kind, 5> kinds{};
    std::array<double, 5> lengths{};
    int count = 0;
};

// Both lists must have the same length, five at most; the count is taken from the kinds.
Word word(std::initializer_list<Kind> kinds, std::initializer_list<double> lengths)
{
    Word w;
    for (Kind k : kinds) w.kinds[static_cast<std::size_t>(w.count++)] = k;
    std::size_t i = 0;
    for (double l : lengths) w.lengths[i++] = l;
    return w;
}

constexpr Kind L = Kind::Left, R = Kind::Right, S = Kind::Straight;
// Lets a length that rounding has pushed just below zero still pass as zero.
constexpr double kZero = 1e-9;

// The base words, each for a goal (x, y, phi) in unit-radius coordinates.
bool lpSpLp(double x, double y, double phi, double& t, double& u, double& v)
{
    // The start's left circle is centred on (0, 1), the goal's on (x - sin phi, y + cos phi). The
    // straight runs parallel to the line between the centres and is as long. For the goal (3, 3,
    // pi/2) that line is (2, 2), so t and v are pi/4 and u is 2.83.
    polar(x - std::sin(phi), y - 1.0 + std::cos(phi), u, t);
    if (t < -kZero) return false;
    v = mod2pi(phi - t);
    return v >= -kZero;
}

bool lpSpRp(double x, double y, double phi, double& t, double& u, double& v)
{
    double u1, t1;
    polar(x + std::sin(phi), y - 1.0 - std::cos(phi), u1, t1);
    u1 *= u1;
    // The straight crosses between a left and a right circle, which is possible only with centres
    // at least 2 apart. At 2.5 apart u is sqrt(6.25 - 4) = 1.5.
    if (u1 < 4.0) return false;
    u = std::sqrt(u1 - 4.0);
    t = mod2pi(t1 + std::atan2(2.0, u));
    v = mod2pi(t - phi);
    return t >= -kZero && v >= -kZero;
}

bool lpRmL(double x, double y, double phi, double& t, double& u, double& v)
{
    double u1, theta;
    polar(x - std::sin(phi), y - 1.0 + std::cos(phi), u1, theta);
    // The middle circle touches both others, its centre 2 from each of theirs, so those can be at
    // most 4 apart. At 2 apart u is -2 asin(0.5) = -pi/3. The last arc may have either gear, so v
    // is not checked.
    if (u1 > 4.0) return false;
    u = -2.0 * std::asin(0.25 * u1);
    t = mod2pi(theta + 0.5 * u + kPi);
    v = mod2pi(phi - t + u);
    return t >= -kZero && u <= kZero;
}

/// Three forward arcs, left, right, left: the loop a forward-only path needs for a goal close by.
bool lpRpLp(double x, double y, double phi, double& t, double& u, double& v)
{
    const double c1x = 0.0, c1y = 1.0, c2x = x - std::sin(phi), c2y = y + std::cos(phi);
    double d, theta;
    polar(c2x - c1x, c2y - c1y, d, theta);
    // The three centres form a triangle with sides 2, 2 and d, which cannot close beyond 4. With
    // coinciding centres the direction between them is undefined.
    if (d > 4.0 || d < 1e-9) return false;
    const double alpha = std::acos(d / 4.0);
    const double c3x = c1x + 2.0 * std::cos(theta + alpha), c3y = c1y + 2.0 * std::sin(theta + alpha);
    // Headings where the arcs meet: on a left circle a point lies at (sin h, -cos h) from the centre.
    const double p1x = 0.5 * (c1x + c3x) - c1x, p1y = 0.5 * (c1y + c3y) - c1y;
    const double h1 = std::atan2(p1x, -p1y);
    const double p2x = 0.5 * (c3x + c2x) - c3x, p2y = 0.5 * (c3y + c2y) - c3y;
    // On a right circle the point for heading h lies at (-sin h, cos h) from the centre, the
    // opposite of a left one.
    const double h2 = std::atan2(-p2x, p2y);
    // These arcs must all go forward, so a negative angle becomes the long way round: -pi/2 turns
    // into 3 pi/2. Heading falls along the right arc, which is why u is h1 - h2.
    auto positive = [](double a) { return a < 0.0 ? a + 2.0 * kPi : a; };
    t = positive(mod2pi(h1));
    u = positive(mod2pi(h1 - h2));
    v = positive(mod2pi(phi - h2));
    return true;
}

// Finds the outer arcs of a four-arc word once the two middle ones are known. The last follows
// from the headings: left arcs add and right arcs subtract, so phi = tau - u + v - omega. The sign
// of t2 picks between two directions half a turn apart.
void tauOmega(double u, double v, double xi, double eta, double phi, double& tau, double& omega)
{
    const double delta = mod2pi(u - v);
    const double a = std::sin(u) - std::sin(delta), b = std::cos(u) - std::cos(delta) - 1.0;
    const double t1 = std::atan2(eta * a - xi * b, xi * a + eta * b);
    const double t2 = 2.0 * (std::cos(delta) - std::cos(v) - std::cos(u)) + 3.0;
    tau = t2 < 0.0 ? mod2pi(t1 + kPi) : mod2pi(t1);
    omega = mod2pi(tau - u + v - phi);
}

bool lpRupLumRm(double x, double y, double phi, double& t, double& u, double& v)
{
    const double xi = x + std::sin(phi), eta = y - 1.0 - std::cos(phi);
    // The cosine of the middle arcs, which are equally long but in opposite gears. It stays within
    // 1 only while the circle centres are at most 2 apart.
    const double rho = 0.25 * (2.0 + std::sqrt(xi * xi + eta * eta));
    if (rho > 1.0) return false;
    u = std::acos(rho);
    tauOmega(u, -u, xi, eta, phi, t, v);
    return t >= -kZero && v <= kZero;
}

bool lpRumLumRp(double x, double y, double phi, double& t, double& u, double& v)
{
    const double xi = x + std::sin(phi), eta = y - 1.0 - std::cos(phi);
    // Here both middle arcs are in reverse, and the squared distance between centres must lie
    // between 4 and 20: 12 gives a cosine of 0.5 and u = -pi/3.
    const double rho = (20.0 - xi * xi - eta * eta) / 16.0;
    if (rho < 0.0 || rho > 1.0) return false;
    u = -std::acos(rho);
    if (u < -0.5 * kPi) return false;
    tauOmega(u, u, xi, eta, phi, t, v);
    return t >= -kZero && v >= -kZero;
}

bool lpRmSmLm(double x, double y, double phi, double& t, double& u, double& v)
{
    double rho, theta;
    polar(x - std::sin(phi), y - 1.0 + std::cos(phi), rho, theta);
    if (rho < 2.0) return false;
    const double r = std::sqrt(rho * rho - 4.0);
    // A reverse quarter turn before the straight is taken as given and not returned; `candidates`
    // puts it in. The straight must be in reverse too, so r has to be at least 2.
    u = 2.0 - r;
    t = mod2pi(theta + std::atan2(r, -2.0));
    v = mod2pi(phi - 0.5 * kPi - t);
    return t >= -kZero && u <= kZero && v <= kZero;
}

bool lpRmSmRm(double x, double y, double phi, double& t, double& u, double& v)
{
    const double xi = x + std::sin(phi), eta = y - 1.0 - std::cos(phi);
    double rho, theta;
    // The arguments are the centre line turned by a quarter, so the angle that comes back is the
    // first arc itself.
    polar(-eta, xi, rho, theta);
    if (rho < 2.0) return false;
    t = theta;
    u = 2.0 - rho;
    v = mod2pi(t + 0.5 * kPi - phi);
    return t >= -kZero && u <= kZero && v <= kZero;
}

bool lpRmSLmRp(double x, double y, double phi, double& t, double& u, double& v)
{
    const double xi = x + std::sin(phi), eta = y - 1.0 - std::cos(phi);
    double rho, theta;
    polar(xi, eta, rho, theta);
    if (rho < 2.0) return false;
    // The two quarter turns shorten the straight by 2 each. A squared distance of 29 gives u = 4 -
    // 5 = -1, and anything below 20 leaves no reverse straight.
    u = 4.0 - std::sqrt(rho * rho - 4.0);
    if (u > kZero) return false;
    t = mod2pi(std::atan2((4.0 - u) * xi - 2.0 * eta, -2.0 * xi + (u - 4.0) * eta));
    v = mod2pi(t - phi);
    return t >= -kZero && v >= -kZero;
}

using Base = bool (*)(double, double, double, double&, double&, double&);

Kind mirrored(Kind k) { return k == L ? R : k == R ? L : S; }

/// Tries `base` on the goal and its three mirror images (time, line, both); `make` turns its
/// (t, u, v) into a word of the unmirrored family.
template <typename Make>
void family(std::vector<Word>& out, double x, double y, double phi, Base base, Make make)
{
    double t, u, v;
    for (int m = 0; m < 4; ++m) {
        // Mirroring in time negates x and all lengths; mirroring in the line negates y and swaps
        // left and right. Each one negates phi, so together they leave it alone. The goal (-4, 0,
        // 0) fails in `lpSpLp` as it stands, but mirrored in time it is (4, 0, 0), whose straight
        // of 4 becomes 4 in reverse.
        const bool flipTime = m & 1, flipLine = m & 2;
        const double mx = flipTime ? -x : x, my = flipLine ? -y : y;
        const double mphi = (flipTime != flipLine) ? -phi : phi;
        if (!base(mx, my, mphi, t, u, v)) continue;
        Word w = make(t, u, v);
        for (int i = 0; i < w.count; ++i) {
            if (flipTime) w.lengths[static_cast<std::size_t>(i)] = -w.lengths[static_cast<std::size_t>(i)];
            if (flipLine) w.kinds[static_cast<std::size_t>(i)] = mirrored(w.kinds[static_cast<std::size_t>(i)]);
        }
        out.push_back(w);
    }
}

std::vector<Word> candidates(double x, double y, double phi)
{
    std::vector<Word> out;
    const double h = 0.5 * kPi;
    // The same words driven backwards from the goal: the goal seen from the start's frame reversed.
    const double xb = x * std::cos(phi) + y * std::sin(phi), yb = x * std::sin(phi) - y * std::cos(phi);

    family(out, x, y, phi, lpSpLp, [](double t, double u, double v) { return word({L, S, L}, {t, u, v}); });
    family(out, x, y, phi, lpSpRp, [](double t, double u, double v) { return word({L, S, R}, {t, u, v}); });
    family(out, x, y, phi, lpRmL, [](double t, double u, double v) { return word({L, R, L}, {t, u, v}); });
    // Solved from the goal's end, so the lengths go in last to first. This gives the words whose
    // last arc is forward and whose middle one is in reverse.
    family(out, xb, yb, phi, lpRmL, [](double t, double u, double v) { return word({L, R, L}, {v, u, t}); });
    family(out, x, y, phi, lpRpLp, [](double t, double u, double v) { return word({L, R, L}, {t, u, v}); });
    family(out, x, y, phi, lpRupLumRm, [](double t, double u, double v) { return word({L, R, L, R}, {t, u, -u, v}); });
    family(out, x, y, phi, lpRumLumRp, [](double t, double u, double v) { return word({L, R, L, R}, {t, u, u, v}); });
    // -h is the reverse quarter turn that the solver assumes without returning it.
    family(out, x, y, phi, lpRmSmLm, [h](double t, double u, double v) { return word({L, R, S, L}, {t, -h, u, v}); });
    family(out, x, y, phi, lpRmSmRm, [h](double t, double u, double v) { return word({L, R, S, R}, {t, -h, u, v}); });
    family(out, xb, yb, phi, lpRmSmLm, [h](double t, double u, double v) { return word({L, S, R, L}, {v, u, -h, t}); });
    family(out, xb, yb, phi, lpRmSmRm, [h](double t, double u, double v) { return word({R, S, R, L}, {v, u, -h, t}); });
    family(out, x, y, phi, lpRmSLmRp, [h](double t, double u, double v) { return word({L, R, S, L, R}, {t, -h, u, -h, v}); });
    return out;
}

float curvatureOf(Kind k, float radius) { return k == L ? 1.0f / radius : k == R ? -1.0f / radius : 0.0f; }

} // namespace

float RsPath::length() const
{
    float total = 0.0f;
    for (int i = 0; i < count; ++i) total += std::fabs(segments[static_cast<std::size_t>(i)].length);
    return total;
}

// Uses the exact arc, so long segments need no small steps: curvature 1 over pi/2 from the origin
// ends at (1, 1) facing pi/2. Curvatures near zero take the straight formula, as the arc would
// divide by them. The heading is not wrapped.
Pose drive(Pose p, float kappa, float s)
{
    if (std::fabs(kappa) < 1e-6f) return {p.x + s * std::cos(p.theta), p.y + s * std::sin(p.theta), p.theta};
    const float theta = p.theta + kappa * s;
    return {p.x + (std::sin(theta) - std::sin(p.theta)) / kappa, p.y - (std::cos(theta) - std::cos(p.theta)) / kappa, theta};
}

std::vector<RsPath> reedsSheppPaths(Pose from, Pose to, float radius, bool forwardOnly)
{
    std::vector<RsPath> out;
    // Written this way round so that a radius that is not a number is refused as well as zero or a
    // negative one.
    if (!(radius > 0.0f)) return out;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double c = std::cos(from.theta), s = std::sin(from.theta);
    const double x = (c * dx + s * dy) / radius, y = (-s * dx + c * dy) / radius;
    const double phi = mod2pi(to.theta - from.theta);
    for (const Word& w : candidates(x, y, phi)) {
        RsPath path;
        bool backwards = false;
        for (int i = 0; i < w.count; ++i) {
            const double l = w.lengths[static_cast<std::size_t>(i)];
            // Skipped before the gear is looked at, so a tiny negative length left by rounding
            // does not count as reversing and cost a forward-only path.
            if (std::fabs(l) < 1e-7) continue;
            backwards = backwards || l < 0.0;
            path.segments[static_cast<std::size_t>(path.count++)] = {w.kinds[static_cast<std::size_t>(i)], static_cast<float>(l * radius)};
        }
        if (forwardOnly && backwards) continue;
        // Kept only if driving it ends on the goal.
        Pose end = from;
        for (int i = 0; i < path.count; ++i)
            end = drive(end, curvatureOf(path.segments[static_cast<std::size_t>(i)].kind, radius), path.segments[static_cast<std::size_t>(i)].length);
        // The allowed miss grows with the radius, as the lengths were scaled by it: 0.006 for a
        // radius of 6. Headings are compared after wrapping, so whole turns do not matter.
        const float tolerance = 1e-3f * std::max(1.0f, radius);
        if (std::hypot(end.x - to.x, end.y - to.y) > tolerance || std::fabs(mod2pi(end.theta - to.theta)) > 1e-3) continue;
        out.push_back(path);
    }
    // `shortestReedsShepp` relies on this order. The same path can appear more than once: a goal
    // straight ahead is found by a word and by its mirror image.
    std::sort(out.begin(), out.end(), [](const RsPath& a, const RsPath& b) { return a.length() < b.length(); });
    return out;
}

std::optional<RsPath> shortestReedsShepp(Pose from, Pose to, float radius, bool forwardOnly)
{
    auto all = reedsSheppPaths(from, to, radius, forwardOnly);
    if (all.empty()) return std::nullopt;
    return all.front();
}

// A distance past the end gives the path's last pose, and zero or less gives the start. Distance
// counts ground covered, so reverse segments use it up as forward ones do.
Pose poseAlong(Pose from, const RsPath& path, float radius, float distance)
{
    Pose p = from;
    for (int i = 0; i < path.count && distance > 0.0f; ++i) {
        const RsSegment& seg = path.segments[static_cast<std::size_t>(i)];
        const float run = std::min(distance, std::fabs(seg.length));
        p = drive(p, curvatureOf(seg.kind, radius), seg.length < 0.0f ? -run : run);
        distance -= run;
    }
    return p;
}

std::vector<PathPoint> samplePath(Pose from, const RsPath& path, float radius, float step)
{
    std::vector<PathPoint> out;
    Pose p = from;
    for (int i = 0; i < path.count; ++i) {
        const RsSegment& seg = path.segments[static_cast<std::size_t>(i)];
        const float total = std::fabs(seg.length);
        // Rounding up keeps the spacing even and no wider than `step`, which must be positive: 2.5
        // with a step of 1 gives three samples 0.83 apart. Each segment's end is a sample, so
        // changes of gear are hit exactly. The start pose is not in the list.
        const int n = std::max(1, static_cast<int>(std::ceil(total / step)));
        const float k = curvatureOf(seg.kind, radius);
        const float ds = seg.length / static_cast<float>(n);
        for (int j = 0; j < n; ++j) {
            p = drive(p, k, ds);
            out.push_back({p, seg.length < 0.0f});
        }
    }
    return out;
}

} // namespace autopilot::plan
