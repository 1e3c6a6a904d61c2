#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/ui/widgets.h"
#include "progress/parking_manager.h"
#include "support/ads_fixture.h"

namespace testing_support {

/// A level scene "CarLevel" with the ad object and a fully wired level controller on
/// "Manager" (no clock), without gravity so that test bodies glide where they are pushed. The
/// detectors and bodies are added by the test; each add returns what the test drives.
class DetectorLevel : public AdsFixture {
public:
    DetectorLevel();

    /// The level controller; reads null once the fourth collision has removed it.
    platform::Ref<game::ParkingManager> level;
    platform::GameObject* failedMenu = nullptr;
    platform::GameObject* holdPanel = nullptr;
    platform::Text* countText = nullptr;
    platform::AudioSource* alarm = nullptr;

    /// A free box body with no gravity, tagged `tag`.
    platform::Rigidbody& body(const char* name, const char* tag, platform::Vec3 position, platform::Vec3 size);
    /// A vehicle-like body tagged "Player", `length` long along its heading, with the small
    /// "Front" and "Back" marker triggers 0.15 m inside its ends.
    platform::Rigidbody& markedVehicle(platform::Vec3 position, float length, float heading = 0.0f);
    /// A static solid box carrying component T (an obstacle or parked car).
    template <typename T>
    T& solid(const char* name, platform::Vec3 position, platform::Vec3 size);
    /// A static trigger box carrying component T.
    template <typename T>
    T& trigger(const char* name, platform::Vec3 position, platform::Vec3 size);

    /// Pushes `b` at `velocity` for `seconds`, one frame at a time, and leaves it at rest.
    void push(platform::Rigidbody& b, platform::Vec3 velocity, double seconds);
    /// Moves `b` to `position` at rest and runs a frame.
    void place(platform::Rigidbody& b, platform::Vec3 position);
    bool bannerShown();

private:
    platform::GameObject& box(const char* name, platform::Vec3 position, platform::Vec3 size, bool isTrigger);
};

template <typename T>
T& DetectorLevel::solid(const char* name, platform::Vec3 position, platform::Vec3 size)
{
    T& c = box(name, position, size, false).addComponent<T>();
    t.step();
    return c;
}

template <typename T>
T& DetectorLevel::trigger(const char* name, platform::Vec3 position, platform::Vec3 size)
{
    T& c = box(name, position, size, true).addComponent<T>();
    t.step();
    return c;
}

} // namespace testing_support
