#pragma once

#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "progress/level_result.h"

namespace game {

/// Keeps a knockable cone a cone: a few kilograms against a vehicle of tonnes, squeezed against
/// the ground or a second cone, is thrown at any speed and pushed through the ground by the
/// solver. So it is never faster than a hard hit throws one, never below the ground, and a cone
/// that the player's vehicle or trailer has touched and then covers is run over: it lies flat,
/// touching nothing, until the body above has passed. Idle once the run has ended (a replay
/// poses it then).
class ConeBody final : public platform::Component {
public:
    static constexpr float kMaxSpeed = 12.0f; // m/s
    static constexpr float kMaxSpin = 20.0f;  // rad/s
    /// The cone's middle, above its base (the object's origin).
    static constexpr float kMiddle = 0.3f;
    /// Seconds a touched cone stays covered by the rig before it counts as run over.
    static constexpr float kCoveredFor = 0.1f;
    /// How far the base may be pressed into the ground before the cone is put back on it, m.
    static constexpr float kSink = 0.02f;

    platform::Ref<LevelReport> report;
    /// Height of the course's surface at a ground point (x, z).
    std::function<float(platform::Vec2)> groundAt;
    float radius = 0.25f;

    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(const platform::Collision& collision) override;
    bool runOver() const { return mRunOver; }

private:
    /// The player's vehicle or trailer whose solid footprint covers `p`, or null.
    const platform::GameObject* bodyOver(platform::Vec3 p, float margin) const;
    void layUnder(const platform::GameObject& over);
    float groundBelow(platform::Vec3 p) const;
    /// Only while the run goes on, on a cone with a body.
    bool acting() const;
    void getUp();
    void keepAboveGround();

    platform::Ref<platform::Rigidbody> mBody;
    std::vector<platform::Ref<platform::Collider>> mColliders;
    bool mRunOver = false;
    // Run over only once the rig has touched it: a fast bumper is inside the cone before the
    // physics reports the touch, and that touch must count.
    bool mTouched = false;
    float mCovered = 0.0f;
};

} // namespace game
