// The tyre: friction curves and the combined-slip rule (docs/wheel-model.md).

#include <algorithm>
#include <cmath>

#include "platform/physics/wheel_model.h"

namespace platform::detail {

namespace {

/// The curve and its slope at |x| (slope signed with x).
float curve(const WheelFrictionCurve& c, float x, float& slope)
{
    const float a = std::abs(x);
    float v, d;
    // Without a positive extremumSlip there is no rise to divide by, so the curve becomes a step
    // with zero slope. The negated test sends NaN here too.
    if (!(c.extremumSlip > 0.0f)) {
        v = a <= c.asymptoteSlip ? c.extremumValue : c.asymptoteValue;
        d = 0.0f;
    } else if (a < c.extremumSlip) {
        const float t = a / c.extremumSlip;
        // With extremum 1 at slip 0.4, a slip of 0.2 gives t = 0.5, value 0.75 and slope 2.5.
        v = c.extremumValue * t * (2.0f - t);
        d = c.extremumValue * (2.0f - 2.0f * t) / c.extremumSlip;
    } else if (a < c.asymptoteSlip) {
        const float span = c.asymptoteSlip - c.extremumSlip;
        const float t = (a - c.extremumSlip) / span;
        v = c.extremumValue + (c.asymptoteValue - c.extremumValue) * t * t * (3.0f - 2.0f * t);
        d = (c.asymptoteValue - c.extremumValue) * 6.0f * t * (1.0f - t) / span;
    } else {
        v = c.asymptoteValue;
        d = 0.0f;
    }
    // The value is the same for x and -x, so its derivative changes sign with x.
    slope = (x < 0.0f ? -d : d) * c.stiffness;
    return v * c.stiffness;
}

} // namespace

// Divides each slip by its own extremum slip and takes the length of the pair as the combined
// slip. Both curves are read at that length and scaled by their axis's share, so braking and
// cornering compete for grip. The slopes are per unit of the raw inputs sxIn and alpha.
void tyreForceSlopes(const WheelFrictionCurve& fwd, const WheelFrictionCurve& side, float sxIn, float alpha, float load,
                     float& fx, float& fy, float& dfx, float& dfy)
{
    const float exF = std::max(fwd.extremumSlip, 1e-4f);
    const float exS = std::max(side.extremumSlip, 1e-4f);
    const float sx = sxIn / exF;
    const float sy = alpha / exS;
    const float sigma2 = sx * sx + sy * sy;
    // The shares sx / sigma would be 0 / 0 here, so the slopes take their limit, each curve's own
    // slope at zero.
    if (sigma2 < 1e-18f) {
        float d0 = 0.0f;
        curve(fwd, 0.0f, d0);
        dfx = d0 * load;
        curve(side, 0.0f, d0);
        dfy = -d0 * load;
        fx = fy = 0.0f;
        return;
    }
    const float sigma = std::sqrt(sigma2);
    float cfd = 0.0f, csd = 0.0f;
    const float cf = curve(fwd, sigma * exF, cfd);
    const float cs = curve(side, sigma * exS, csd);
    fx = cf * load * sx / sigma;
    fy = -cs * load * sy / sigma;
    // d/dsx of cf(sigma exF) sx / sigma, and the same for the side.
    dfx = load * (cfd * sx * sx / sigma2 + cf * sy * sy / (sigma2 * sigma * exF));
    // The first term follows the curve as slip grows; the second is the share changing as the
    // slip's direction turns.
    dfy = -load * (csd * sy * sy / sigma2 + cs * sx * sx / (sigma2 * sigma * exS));
}

// Applies the same combined-slip rule without slopes. On the collider's default curves,
// forwardSlip 0.4 alone gives fx = load; adding slipAngle 0.2 makes sigma 1.41 and cuts fx to
// about 0.58 of the load.
void tyreForce(const WheelFrictionCurve& fwd, const WheelFrictionCurve& side, float forwardSlip, float slipAngle,
               float load, float& fx, float& fy)
{
    const float exF = std::max(fwd.extremumSlip, 1e-4f);
    const float exS = std::max(side.extremumSlip, 1e-4f);
    const float sx = forwardSlip / exF;
    const float sy = slipAngle / exS;
    const float sigma = std::sqrt(sx * sx + sy * sy);
    if (sigma < 1e-9f) {
        fx = fy = 0.0f;
        return;
    }
    fx = fwd.evaluate(sigma * exF) * load * sx / sigma;
    fy = -side.evaluate(sigma * exS) * load * sy / sigma;
}

} // namespace platform::detail
