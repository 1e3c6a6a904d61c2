/*
 * Turns raw input, which may arrive at any moment, into a view that holds still for a frame. The
 * feeding calls write only raw state and the finger list; beginFrame() then copies keys and
 * buttons, drives the mouse finger, builds the touch list and eases the two movement axes, in that
 * order, because each step reads what the earlier ones left. Edges come from comparing this
 * frame's arrays with the previous ones, so beginFrame() has to run once per frame.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Keyboard axes ease towards their target like a thumb stick would (units per second).
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
constexpr float kMouseAxisScale = 0.1f;
constexpr float kStickDeadZone = 0.15f;

float easeAxis(float current, float target, float dt)
{
    if (target != 0.0f && current != 0.0f && (target > 0.0f) != (current > 0.0f)) current = 0.0f; // snap
    const float rate = target == 0.0f ? kAxisGravity : kAxisSensitivity;
    return moveTowards(current, target, rate * dt);
}

// The range past the dead zone is not rescaled: 0.14 gives 0, but 0.15 gives 0.15.
float stick(float v) { return std::fabs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f); }
} // namespace

bool Input::anyKeyDown() const
{
    for (std::size_t i = 0; i < kKeys; ++i)
        if (mKeys[i] && !mPrevKeys[i]) return true;
    return false;
}

void Input::fingerDown(int id, Vec2 p)
{
    for (Finger& f : mFingers)
        if (f.id == id) {
            // An id still in the list is reused, so there is one entry per finger; one lifted and
            // put back between two frames carries on as the same touch.
            f.position = p;
            f.down = true;
            return;
        }
    mFingers.push_back({id, p, p, true, false});
}

void Input::fingerMove(int id, Vec2 p)
{
    for (Finger& f : mFingers)
        if (f.id == id) f.position = p;
}

void Input::fingerUp(int id)
{
    for (Finger& f : mFingers)
        if (f.id == id) f.down = false;
}

// The current frame's arrays are left alone, so the next beginFrame() sees held keys go up and
// getKeyUp() fires. Pending taps are dropped too, or they would read as down once more.
void Input::releaseAll()
{
    mRawKeys.fill(false);
    mRawMouse.fill(false);
    mRawPadButtons.fill(false);
    mTappedKeys.fill(false);
    mTappedMouse.fill(false);
    mTappedPadButtons.fill(false);
    for (Finger& f : mFingers) f.down = false;
}

void Input::beginFrame(float dt)
{
    const auto take = [](auto& now, auto& prev, const auto& raw, auto& tapped) {
        // `prev` has to be saved before `now` is overwritten. A key tapped between frames has raw
        // false but tapped true: it is down this frame and up the next.
        prev = now;
        for (std::size_t i = 0; i < now.size(); ++i) now[i] = raw[i] || tapped[i];
        tapped.fill(false);
    };
    take(mKeys, mPrevKeys, mRawKeys, mTappedKeys);
    take(mMouse, mPrevMouse, mRawMouse, mTappedMouse);
    take(mPadButtons, mPrevPadButtons, mRawPadButtons, mTappedPadButtons);
    mMouseDelta = mRawMousePos - mMousePos;
    mMousePos = mRawMousePos;
    mScroll = mRawScroll;
    mRawScroll = 0.0f;

    if (mMouseAsTouch) {
        if (mMouse[0]) {
            if (mMouseFingerDown) fingerMove(kMouseFinger, mMousePos);
            else fingerDown(kMouseFinger, mMousePos);
            mMouseFingerDown = true;
        } else if (mMouseFingerDown) {
            // The finger moves to the release point before it lifts, so the Ended touch carries
            // the last mouse position.
            fingerMove(kMouseFinger, mMousePos);
            fingerUp(kMouseFinger);
            mMouseFingerDown = false;
        }
    }

    // A finger is reported Began in its first frame and Ended in the frame after it lifts.
    mTouches.clear();
    for (Finger& f : mFingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.reported ? f.position - f.lastReported : Vec2(0.0f);
        // Began is tested first: a finger that is already up again still gets its Began now and
        // its Ended next frame.
        if (!f.reported) t.phase = TouchPhase::Began;
        else if (!f.down) t.phase = TouchPhase::Ended;
        else t.phase = glm::length(t.deltaPosition) > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary;
        f.lastReported = f.position;
        f.reported = true;
        mTouches.push_back(t);
    }
    mFingers.erase(std::remove_if(mFingers.begin(), mFingers.end(),
                                  [&](const Finger& f) {
                                      if (f.down) return false;
                                      // Keep a finger that went down and up before being reported.
                                      return std::any_of(mTouches.begin(), mTouches.end(), [&](const Touch& t) {
                                          return t.fingerId == f.id && t.phase == TouchPhase::Ended;
                                      });
                                  }),
                   mFingers.end());

    // Easing reads this frame's keys through getAxisRaw(), so it comes after they are copied.
    mHorizontal = easeAxis(mHorizontal, getAxisRaw("Horizontal"), dt);
    mVertical = easeAxis(mVertical, getAxisRaw("Vertical"), dt);
}

float Input::getAxisRaw(std::string_view name) const
{
    if (name == "Horizontal") {
        float v = (getKey(Key::RightArrow) || getKey(Key::D) ? 1.0f : 0.0f) -
                  (getKey(Key::LeftArrow) || getKey(Key::A) ? 1.0f : 0.0f);
        // Opposite keys cancel to 0, which lets the stick decide, just as when no key is held.
        if (v == 0.0f) v = stick(gamepadAxis(GamepadAxis::LeftX));
        return v;
    }
    if (name == "Vertical") {
        float v = (getKey(Key::UpArrow) || getKey(Key::W) ? 1.0f : 0.0f) -
                  (getKey(Key::DownArrow) || getKey(Key::S) ? 1.0f : 0.0f);
        if (v == 0.0f) v = stick(-gamepadAxis(GamepadAxis::LeftY));
        return v;
    }
    return getAxis(name);
}

float Input::getAxis(std::string_view name) const
{
    // The eased value wins while it is not zero; otherwise the stick's present value is used
    // directly.
    if (name == "Horizontal") return mHorizontal != 0.0f ? mHorizontal : stick(gamepadAxis(GamepadAxis::LeftX));
    if (name == "Vertical") return mVertical != 0.0f ? mVertical : stick(-gamepadAxis(GamepadAxis::LeftY));
    if (name == "Mouse X") return mMouseDelta.x * kMouseAxisScale;
    if (name == "Mouse Y") return mMouseDelta.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return mScroll * kMouseAxisScale;
    return 0.0f;
}

} // namespace platform
