#include "platform/physics/wheel_model.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPoseBlendSpeed = 5.0f;

float sign(float x) { return x < 0.0f ? -1.0f : 1.0f; }

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

float peak(const WheelFrictionCurve& c) { return std::max(c.extremumValue, c.asymptoteValue) * c.stiffness; }

/// The wheel's tyre axes on the contact plane.
void tyreAxes(const WheelState& st, Vec3& f, Vec3& s)
{
    f = st.heading - st.normal * glm::dot(st.normal, st.heading);
    const float len = glm::length(f);
    if (len < 1e-6f) {
        // Heading straight into the ground: any axis on the plane will do.
        f = glm::normalize(glm::cross(Vec3(1, 0, 0), st.normal));
    } else {
        f /= len;
    }
    s = glm::cross(st.normal, f);
}

/// One step of dx/dt = drive - k F(x), for a force F that grows with x towards its equilibrium:
/// backward Euler on the local slope (F(x) = f0, F'(x) = slope), and never carried past an
/// equilibrium (a flow in one dimension cannot cross one), which keeps the falling part of the
/// curve from overshooting.
template <typename Force>
float relax(float x, float drive, float k, float h, float f0, float slope, Force&& force)
{
    const float g0 = drive - k * f0;
    if (g0 == 0.0f) return x;
    float x1 = x + h * g0 / (1.0f + h * k * std::max(0.0f, slope));
    const float g1 = drive - k * force(x1);
    if ((g1 > 0.0f) != (g0 > 0.0f)) {
        float lo = x, hi = x1;
        for (int i = 0; i < 20; ++i) {
            const float mid = 0.5f * (lo + hi);
            if ((drive - k * force(mid) > 0.0f) == (g0 > 0.0f)) lo = mid;
            else hi = mid;
        }
        x1 = 0.5f * (lo + hi);
    }
    return x1;
}

/// Clears the step's sums; returns how many wheels share the body (those on the ground, at least one).
float beginStep(VehicleStep& step)
{
    int grounded = 0;
    for (WheelCollider* wc : step.wheels) {
        WheelState& st = wc->state();
        st.delta = 0.0f;
        st.groundImpulse = Vec3(0.0f);
        if (st.grounded) ++grounded;
    }
    return static_cast<float>(std::max(1, grounded));
}

/// Hold decisions, from the state at the start of the step.
void decideHolds(VehicleStep& step)
{
    const Chassis& c = step.chassis;
    for (WheelCollider* wc : step.wheels) {
        WheelState& st = wc->state();
        if (!st.grounded) {
            st.stickyTimer = st.lateralTimer = 0.0f;
            st.longHold = st.latHold = false;
            continue;
        }
        tyreAxes(st, st.axisF, st.axisS);
        const Vec3 f = st.axisF, s = st.axisS;
        const Vec3 vc = c.pointVelocity(st.point) - st.groundVelocity;
        const float vl = glm::dot(vc, f);
        const float vt = glm::dot(vc, s);
        const float r = std::max(wc->radius, 1e-3f);
        const bool noThrottle = std::abs(st.motor) < 1e-3f;
        const bool slow = std::abs(vl) < kHoldSpeed && std::abs(st.omega * r) < kHoldSpeed;
        st.stickyTimer = (noThrottle && slow) ? st.stickyTimer + step.dt : 0.0f;
        const bool brakeHolds = st.brake > 0.0f && st.brake >= std::abs(st.motor) &&
                                (st.locked || st.omega == 0.0f) && std::abs(vl) < kHoldSpeed;
        st.longHold = brakeHolds || st.stickyTimer >= kHoldDelay;
        const bool lateralCalm = (st.longHold || (noThrottle && slow)) && std::abs(vt) < kHoldSpeed;
        st.lateralTimer = lateralCalm ? st.lateralTimer + step.dt : 0.0f;
        st.latHold = st.lateralTimer >= kHoldDelay;
    }
}

/// A wheel in the air: motor, bearing damping and brake on its spin alone.
void spinFree(const WheelCollider& wc, WheelState& st, float h)
{
    const float r = std::max(wc.radius, 1e-3f);
    const float inertia = std::max(0.5f * wc.mass * r * r, 1e-4f);
    const float damping = std::max(0.0f, wc.wheelDampingRate);
    float w = (st.omega + h * st.motor / inertia) / (1.0f + h * damping / inertia);
    const float cap = h * st.brake / inertia;
    w = std::abs(w) <= cap ? 0.0f : w - sign(w) * cap;
    st.locked = w == 0.0f && st.brake > 0.0f;
    st.omega = w;
    st.spin = std::fmod(st.spin + st.omega * h, kTwoPi);
    st.hit = WheelHit{};
    st.poseDrop = std::max(wc.suspensionDistance, 0.0f);
}

/// The suspension's push along the wheel's up axis (sprung-mass preload, so the wheel rests at the
/// target whatever the spring) and its compression rate.
float suspensionForce(const WheelCollider& wc, const WheelState& st, const VehicleStep& step, float& compressionRate)
{
    const Chassis& c = step.chassis;
    const float travel = std::max(wc.suspensionDistance, 0.0f);
    const float dropNow = st.drop - st.delta;
    const float compression = std::clamp(travel - dropNow, 0.0f, travel);
    const Vec3 axis = -st.up;
    compressionRate = glm::dot(c.pointVelocity(st.appPoint) - st.groundVelocity, axis);
    const float gAxis = std::max(0.0f, glm::dot(step.gravity, axis));
    const JointSpring& spring = wc.suspensionSpring;
    const float rest = std::clamp(spring.targetPosition, 0.0f, 1.0f) * travel;
    const float fs = st.sprung * gAxis + spring.spring * (compression - rest) + spring.damper * compressionRate;
    return std::max(0.0f, finiteOr(fs, 0.0f));
}

/// What one wheel's tyre, motor and brake do along the road this sub-step: the wheel's new spin
/// and lock, the forward force (N) on the body, and the slip it ran at.
struct Drive {
    float fx = 0.0f;
    float slip = 0.0f;
};

Drive driveWheel(const WheelCollider& wc, WheelState& st, const VehicleStep& step, float h, float share, float load,
                 float vl, float alpha)
{
    const Chassis& c = step.chassis;
    const float r = std::max(wc.radius, 1e-3f);
    const float inertia = std::max(0.5f * wc.mass * r * r, 1e-4f);
    const float damping = std::max(0.0f, wc.wheelDampingRate);
    const Vec3 f = st.axisF;
    // Rolling resistance and, coasting, the driveline's drag act like a light brake.
    const float drag = st.motor == 0.0f ? st.drag * std::min(1.0f, std::abs(st.omega * r) / kDrivelineDragFade) : 0.0f;
    const float brake = st.brake + (kRollingResistance + step.extraRolling) * load * r + drag;
    const bool torqued = std::abs(st.motor) > 0.0f || st.brake > 0.0f;
    const float denom = torqued ? std::max(std::abs(vl), std::abs(st.omega * r)) + 0.1f
                                : std::max({4.0f, std::abs(vl), std::abs(st.omega * r)});
    const float invLong = c.invEffectiveMass(st.appPoint, f);
    const float aF = glm::dot(step.linearAccel, f);
    const WheelFrictionCurve& fwd = wc.forwardFriction;
    const WheelFrictionCurve& side = wc.sidewaysFriction;

    Drive out;
    // Slip speed u = wr - v: du/dt = r T / I - beta Fx(u) - aF, with beta the wheel's and the
    // body's share of inverse mass at the contact.
    const float u = st.omega * r - vl;
    out.slip = u / denom;
    const float beta = r * r / inertia + share * invLong;
    auto force = [&](float uu) {
        float x = 0.0f, y = 0.0f;
        tyreForce(fwd, side, uu / denom, alpha, load, x, y);
        return x;
    };
    float f0 = 0.0f, fy0 = 0.0f, dfx = 0.0f, dfy = 0.0f;
    tyreForceSlopes(fwd, side, out.slip, alpha, load, f0, fy0, dfx, dfy);
    const float slopeU = dfx / denom;
    auto applied = [&](float torque, float u1) { return (h * (r * torque / inertia - aF) - (u1 - u)) / (beta * h); };
    // Without the brake first: can the brake alone stop the wheel this sub-step?
    const float uFree = relax(u, r * st.motor / inertia - aF, beta, h, f0, slopeU, force);
    const float fFree = applied(st.motor, uFree);
    const float wFree = (st.omega + h * (st.motor - r * fFree) / inertia) / (1.0f + h * damping / inertia);
    const float cap = h * brake / inertia;
    bool stops = std::abs(wFree) <= cap;
    bool lock = false;
    float w = 0.0f;
    if (!stops) {
        const float torque = st.motor - sign(wFree) * brake;
        const float u2 = relax(u, r * torque / inertia - aF, beta, h, f0, slopeU, force);
        out.fx = applied(torque, u2);
        w = (st.omega + h * (torque - r * out.fx) / inertia) / (1.0f + h * damping / inertia);
        stops = sign(w) != sign(wFree) || w == 0.0f;
    }
    if (stops) {
        // The brake can bring the wheel to rest. It stays there only if it holds the wheel against
        // the sliding tyre; otherwise the tyre keeps it rolling with the ground.
        const float limit = std::abs(vl) / (h * share * std::max(invLong, 1e-12f));
        const float slide = std::clamp(force(-vl), -limit, limit);
        lock = std::abs(st.motor - r * slide) <= brake;
        if (!lock) {
            const float rolling = vl != 0.0f ? sign(vl) : sign(wFree);
            const float torque = st.motor - rolling * brake;
            const float u2 = relax(u, r * torque / inertia - aF, beta, h, f0, slopeU, force);
            out.fx = applied(torque, u2);
            w = (st.omega + h * (torque - r * out.fx) / inertia) / (1.0f + h * damping / inertia);
            if (sign(w) != rolling || w == 0.0f) lock = true;
        }
        if (lock) {
            w = 0.0f;
            out.slip = -vl / denom;
            // A wheel held by the brake passes on no more than the brake can react.
            out.fx = std::clamp(slide, (st.motor - brake) / r, (st.motor + brake) / r);
        }
    }
    st.locked = lock && st.brake > 0.0f;
    st.omega = finiteOr(w, 0.0f);
    return out;
}

/// One grounded wheel's suspension and forward tyre impulse this sub-step, and its report.
Impulse wheelImpulse(const WheelCollider& wc, WheelState& st, const VehicleStep& step, float h, float share)
{
    const Chassis& c = step.chassis;
    const float travel = std::max(wc.suspensionDistance, 0.0f);
    float compressionRate = 0.0f;
    const float fs = suspensionForce(wc, st, step, compressionRate);
    const float load = fs * std::max(0.0f, glm::dot(st.normal, st.up));

    const Vec3 f = st.axisF, s = st.axisS;
    const Vec3 vc = c.pointVelocity(st.point) - st.groundVelocity;
    const float vl = glm::dot(vc, f);
    const float vt = glm::dot(vc, s);
    const float alpha = std::atan(vt / (std::abs(vl) + 1.0f));

    Drive drive;
    if (!st.longHold) drive = driveWheel(wc, st, step, h, share, load, vl, alpha);
    // The sideways force is solved with the rows, from the speeds after this impulse.
    st.sideSlip = drive.slip;
    st.load = load;
    const float fx = finiteOr(drive.fx, 0.0f);

    Impulse out;
    out.j = (st.normal * load + f * fx) * h;
    out.p = st.appPoint;
    st.delta += compressionRate * h;
    st.poseDrop = std::clamp(st.drop - st.delta, 0.0f, travel);

    st.hit.point = st.point;
    st.hit.normal = st.normal;
    st.hit.forwardDir = f;
    st.hit.sidewaysDir = s;
    st.hit.force = load;
    st.hit.forwardSlip = st.longHold ? 0.0f : finiteOr(drive.slip, 0.0f);
    st.hit.sidewaysSlip = st.latHold ? 0.0f : alpha;
    st.hit.collider = st.groundCollider;
    return out;
}

/// The hold, sideways grip and bump-stop rows of the grounded wheels.
void buildRows(VehicleStep& step, float h)
{
    const Chassis& c = step.chassis;
    std::vector<Row>& rows = step.rows;
    rows.clear();
    for (WheelCollider* wc : step.wheels) {
        WheelState& st = wc->state();
        if (!st.grounded) continue;
        const Vec3 f = st.axisF, s = st.axisS;
        const float load = st.hit.force;
        const float r = std::max(wc->radius, 1e-3f);
        if (st.longHold) {
            float bound = (kRollingResistance + step.extraRolling) * load;
            if (st.brake > 0.0f) bound = std::min(peak(wc->forwardFriction) * load, st.brake / r + bound);
            bound *= h;
            rows.push_back(Row{&st, st.point, f, -bound, bound, 0.0f, c.invEffectiveMass(st.point, f)});
        }
        const float sideBound = peak(wc->sidewaysFriction) * load * h;
        if (st.latHold) {
            rows.push_back(Row{&st, st.point, s, -sideBound, sideBound, 0.0f, c.invEffectiveMass(st.point, s)});
        } else if (load > 0.0f) {
            // Grip against the sideways slide, linearised about the speed it starts from.
            const float vl = glm::dot(c.pointVelocity(st.point) - st.groundVelocity, f);
            const float v0 = glm::dot(c.pointVelocity(st.point) - st.groundVelocity, s);
            const float lat = std::abs(vl) + 1.0f;
            const float a0 = std::atan(v0 / lat);
            float fx0 = 0.0f, fy0 = 0.0f, dfx = 0.0f, dfy = 0.0f;
            tyreForceSlopes(wc->forwardFriction, wc->sidewaysFriction, st.sideSlip, a0, load, fx0, fy0, dfx, dfy);
            const float q = v0 / lat;
            Row row{&st, st.point, s, -sideBound, sideBound, 0.0f, c.invEffectiveMass(st.point, s)};
            row.soft = true;
            row.v0 = v0;
            row.f0 = fy0;
            row.slope = std::min(0.0f, dfy / (lat * (1.0f + q * q)));
            rows.push_back(row);
        }
        const float penetration = -(st.drop - st.delta);
        if (penetration > 0.0f) {
            const float target = std::min(0.2f * penetration / h, 1.0f);
            rows.push_back(Row{&st, st.point, st.normal, 0.0f, 1e30f, target, c.invEffectiveMass(st.point, st.normal)});
        }
    }
}

/// The rows solved together as bounded impulses (a few Gauss-Seidel sweeps).
void solveRows(VehicleStep& step, float h)
{
    Chassis& c = step.chassis;
    std::vector<Row>& rows = step.rows;
    for (int iter = 0; iter < (rows.empty() ? 0 : 4); ++iter) {
        for (Row& row : rows) {
            if (row.invMass <= 0.0f) continue;
            const float vel = glm::dot(c.pointVelocity(row.p) - row.st->groundVelocity, row.dir);
            float next;
            if (row.soft) {
                // lambda = h (f0 + slope (v_end - v0)), v_end = vel + m (lambda - acc)
                next = h * (row.f0 + row.slope * (vel - row.invMass * row.acc - row.v0)) / (1.0f - h * row.slope * row.invMass);
            } else {
                next = row.acc + (row.target - vel) / row.invMass;
            }
            next = std::clamp(finiteOr(next, 0.0f), row.lo, row.hi);
            const float d = next - row.acc;
            row.acc = next;
            c.applyImpulse(row.dir * d, row.p);
            row.st->groundImpulse -= row.dir * d;
        }
    }
}

/// Held wheels roll with the ground or stay locked under the brake; then the visual spin.
void settleWheels(VehicleStep& step, float h)
{
    const Chassis& c = step.chassis;
    for (WheelCollider* wc : step.wheels) {
        WheelState& st = wc->state();
        if (!st.grounded) continue;
        const float r = std::max(wc->radius, 1e-3f);
        const float vl = glm::dot(c.pointVelocity(st.point) - st.groundVelocity, st.hit.forwardDir);
        if (st.longHold) {
            if (st.brake > 0.0f) {
                st.omega = 0.0f;
                st.locked = true;
            } else {
                st.omega = vl / r;
            }
        }
        float poseOmega = st.omega;
        const bool idle = std::abs(st.motor) == 0.0f && st.brake == 0.0f;
        if (idle && std::abs(vl) < kPoseBlendSpeed) poseOmega = vl / r + (st.omega - vl / r) * (std::abs(vl) / kPoseBlendSpeed);
        st.spin = std::fmod(st.spin + poseOmega * h, kTwoPi);
    }
}

} // namespace

std::vector<float> shareSprungMass(const std::vector<Vec3>& positions, Vec3 com, float mass)
{
    std::vector<float> out;
    shareSprungMass(positions, com, mass, out);
    return out;
}

void shareSprungMass(const std::vector<Vec3>& positions, Vec3 com, float mass, std::vector<float>& out)
{
    const std::size_t n = positions.size();
    out.assign(n, n ? mass / static_cast<float>(n) : 0.0f);
    if (n < 2) return;
    // m_i = M/n + a + b*x_i + c*z_i (the most even shares), with sum m_i = M, sum m_i x_i = M x_c,
    // sum m_i z_i = M z_c. Coordinates are taken about their mean to keep the system well scaled.
    double mx = 0, mz = 0;
    for (const Vec3& p : positions) {
        mx += p.x;
        mz += p.z;
    }
    mx /= static_cast<double>(n);
    mz /= static_cast<double>(n);
    double sxx = 0, szz = 0, sxz = 0;
    for (const Vec3& p : positions) {
        const double x = p.x - mx, z = p.z - mz;
        sxx += x * x;
        szz += z * z;
        sxz += x * z;
    }
    const double M = mass;
    const double tx = M * (com.x - mx); // required sum m_i x_i about the mean
    const double tz = M * (com.z - mz);
    // With mean-free coordinates the constant part is M/n and a = 0; solve [sxx sxz; sxz szz] [b c] = [tx tz].
    double b = 0, c = 0;
    const double det = sxx * szz - sxz * sxz;
    const double scale = std::max(sxx * szz, 1e-12);
    if (std::abs(det) > 1e-9 * scale) {
        b = (tx * szz - tz * sxz) / det;
        c = (sxx * tz - sxz * tx) / det;
    } else if (sxx >= szz && sxx > 1e-12) {
        b = tx / sxx;
    } else if (szz > 1e-12) {
        c = tz / szz;
    }
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = positions[i].x - mx, z = positions[i].z - mz;
        const double m = std::max(0.0, M / static_cast<double>(n) + b * x + c * z);
        out[i] = static_cast<float>(m);
        total += m;
    }
    if (total > 0)
        for (float& m : out) m = static_cast<float>(m * M / total);
}

void simulateVehicle(VehicleStep& step)
{
    Chassis& c = step.chassis;
    const int n = std::max(1, step.substeps);
    const float h = step.dt / static_cast<float>(n);
    const float share = beginStep(step);
    decideHolds(step);

    std::vector<Impulse>& impulses = step.impulses;
    impulses.resize(step.wheels.size());
    for (int k = 0; k < n; ++k) {
        // Wheel forces come from the state at the start of the sub-step; gravity is added with
        // them, so a car at rest reads no damper speed.
        for (std::size_t i = 0; i < step.wheels.size(); ++i) {
            WheelCollider& wc = *step.wheels[i];
            WheelState& st = wc.state();
            impulses[i] = Impulse{};
            if (st.grounded) impulses[i] = wheelImpulse(wc, st, step, h, share);
            else spinFree(wc, st, h);
        }
        c.v += step.linearAccel * h;
        c.w += step.angularAccel * h;
        for (std::size_t i = 0; i < step.wheels.size(); ++i) {
            if (!step.wheels[i]->state().grounded) continue;
            c.applyImpulse(impulses[i].j, impulses[i].p);
            step.wheels[i]->state().groundImpulse -= impulses[i].j;
        }
        buildRows(step, h);
        solveRows(step, h);
        settleWheels(step, h);
    }
}

} // namespace platform::detail
