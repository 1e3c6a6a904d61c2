#include "cameras/level_sweep.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/input/input.h"

namespace game {

using platform::Vec3;

namespace {

/// How far back from the place the opening view stands, as a share of the chase distance plus
/// a margin in metres: a long vehicle's camera sees its longer place whole.
constexpr float kOpeningBack = 1.1f;
constexpr float kOpeningMargin = 3.0f; // m
/// Height of the opening view per metre back: looking down at about 40 degrees.
constexpr float kOpeningRise = 0.85f;
/// Share of the sweep before the camera starts coming down to the chase height.
constexpr float kHoldHeight = 0.35f;

/// Starts and ends at rest: zero speed and acceleration at both ends.
float smootherstep(float t)
{
    t = platform::clamp01(t);
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

} // namespace

void LevelSweep::awake()
{
    // Without a place to open on, or a chase view to end on, there is nothing to show.
    if (!place || !chase) {
        mDone = mHandedOver = true;
        return;
    }
    if (onSweeping) onSweeping(true);
    show(opening());
}

CameraView LevelSweep::opening() const
{
    const Vec3 at = place ? place->position() : transform().position();
    Vec3 along = spawnPoint ? at - spawnPoint->position() : Vec3(0.0f);
    along.y = 0.0f;
    // A place right on the spawn point is seen along its own length.
    if (glm::length(along) < 1e-3f && place) along = place->forward();
    along.y = 0.0f;
    along = glm::length(along) > 1e-3f ? glm::normalize(along) : Vec3(0, 0, 1);
    const float back = (chase ? chase->distance : 10.0f) * kOpeningBack + kOpeningMargin;
    return {at - along * back + Vec3(0.0f, back * kOpeningRise, 0.0f), at};
}

void LevelSweep::update()
{
    if (mDone) return;
    mTime += time().deltaTime();
    if (mTime >= kDuration || playerActed()) finish();
}

void LevelSweep::lateUpdate()
{
    if (mHandedOver) return;
    const std::optional<CameraView> end = chase ? chase->restingView() : std::nullopt;
    if (mDone) {
        // Cut to the chase view once it is known (a skip in the first frame comes before it is).
        if (end) {
            show(*end);
            mHandedOver = true;
        }
        return;
    }
    const CameraView from = opening();
    if (!end) {
        show(from);
        return;
    }
    const float t = mTime / kDuration;
    const float s = smootherstep(t);
    // The camera keeps its height over the course and comes down behind the vehicle only in the
    // last part, so it flies over the vehicle rather than through it.
    const float down = smootherstep((t - kHoldHeight) / (1.0f - kHoldHeight));
    Vec3 position = glm::mix(from.position, end->position, s);
    position.y = glm::mix(from.position.y, end->position.y, down);
    show({position, glm::mix(from.lookAt, end->lookAt, s)});
}

bool LevelSweep::playerActed() const
{
    const platform::Input& in = input();
    if (in.anyKeyDown()) return true;
    for (int b = 0; b < 3; ++b)
        if (in.getMouseButtonDown(b)) return true;
    for (const platform::Touch& t : in.touches())
        if (t.phase == platform::TouchPhase::Began) return true;
    if (in.gamepadConnected()) {
        for (int b = 0; b < static_cast<int>(platform::GamepadButton::Count); ++b)
            if (in.gamepadButtonDown(static_cast<platform::GamepadButton>(b))) return true;
        for (int a = 0; a < static_cast<int>(platform::GamepadAxis::Count); ++a)
            if (std::fabs(in.gamepadAxis(static_cast<platform::GamepadAxis>(a))) > kPadPush) return true;
    }
    return controlPressed && controlPressed();
}

void LevelSweep::finish()
{
    mDone = true;
    if (onSweeping) onSweeping(false);
}

void LevelSweep::show(const CameraView& view)
{
    transform().setPosition(view.position);
    transform().lookAt(view.lookAt, {0.0f, 1.0f, 0.0f});
}

} // namespace game
