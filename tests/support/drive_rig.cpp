/*
 * Puts one vehicle on a plane and drives it by calling the car controller directly, without the
 * input component. The constructor loads the scene, caches the vehicle's components and by default
 * lets it settle for a second; drive then advances it.
 */
#include "support/drive_rig.h"

#include "platform/engine.h"

namespace testing_support {

DriveRig::DriveRig(game::VehicleType kind, int index, const Options& options)
{
    entry = scenes::loadVehicles(VELMORA_SOURCE_DATA_DIR, kind).vehicles.at(static_cast<std::size_t>(index));
    const platform::Prefab prefab = scenes::vehiclePrefab(entry, index);
    t->scenes().registerScene(options.sceneName, [this, prefab, options](platform::Scene& s) {
        makeGround(s, 0.0f, options.groundPitch);
        const platform::Quat rotation = platform::quatFromEuler({options.groundPitch, options.heading, 0.0f});
        vehicle = &s.instantiate(prefab, options.position, rotation);
        if (options.configure) options.configure(*vehicle);
    });
    // The builder above sets `vehicle`, so it has to run before the component lookups below.
    t->scenes().loadNow(options.sceneName);
    car = vehicle->getComponent<game::CarController>();
    body = vehicle->getComponent<platform::Rigidbody>();
    t.step();
    if (options.settle) drive(1.0, 0, 0, 0, 0);
}

void DriveRig::drive(double seconds, float steering, float accel, float footbrake, float handbrake,
                     const std::function<void()>& each)
{
    // Rounds to the nearest frame: 0.33 s gives 19.8 + 0.5, so 20 frames and not 19.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        // The step comes first, so the inputs passed to Move are first stepped on the next frame.
        t.step();
        car->Move(steering, accel, footbrake, handbrake);
        if (each) each();
    }
}

float DriveRig::forwardSpeed() const { return glm::dot(body->velocity(), vehicle->transform().forward()); }

} // namespace testing_support
