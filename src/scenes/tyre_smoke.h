#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace scenes {

/// Soft tyre smoke: while its object moves (a skidding wheel drags it) it puffs sprites that
/// rise, swell and thin out; once it stands still and its last puff has gone it removes itself.
/// The sprites face the camera that draws the scene, and each puff's age picks a frame of the
/// smoke picture, so one mesh and one material draw them all.
class TyreSmoke final : public platform::Component {
public:
    /// From the object's origin down to the ground (the wheel's radius).
    float drop = 0.3f;
    float puffEvery = 0.06f;
    float life = 1.3f;
    float startSize = 0.45f;
    float endSize = 2.4f;
    platform::MaterialPtr material;

    void start() override;
    void lateUpdate() override;

    std::size_t puffCount() const { return mPuffs.size(); }

private:
    struct Puff {
        platform::Vec3 position;
        float age;
        float drift;
    };
    void rebuild();

    std::vector<Puff> mPuffs;
    platform::Ref<platform::GameObject> mSprites;
    platform::Vec3 mLastPosition{0.0f};
    float mSincePuff = 0.0f;
    unsigned mCount = 0;
};

} // namespace scenes
