/*
 * Builds a level scene around a level controller and gives tests bodies, obstacles and triggers to
 * steer through it. The constructor registers and opens the scene, whose builder fills the public
 * pointers, so they are set once construction ends. Tests then add boxes and vehicles and move
 * them with push() or place(), which step the engine so that contacts and triggers take effect.
 * Nothing falls, because gravity is off for the world and for each moving body.
 */
#include "support/detector_level.h"

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/ads_object.h"

namespace testing_support {

using namespace platform;

DetectorLevel::DetectorLevel()
{
    t.store().setInt("CarLevelNum", 1);
    // The builder captures `this` and sets level, alarm and the panel pointers on each build, so
    // reloading the scene points them at the new objects.
    t->scenes().registerScene("CarLevel", [this](Scene& s) {
        scenes::makeAdsObject(s);
        auto panel = [&](const char* name, bool active) {
            auto& go = s.createObject(name);
            go.setActive(active);
            return &go;
        };
        auto text = [&](const char* name) { return &s.createObject(name).addComponent<Text>(); };
        GameObject& go = s.createObject("Manager");
        go.setTag("Manager");
        auto* pm = &go.addComponent<game::ParkingManager>();
        level = pm;
        alarm = &go.addComponent<AudioSource>();
        alarm->clip = makeSilentClip("alarm", 1.0f);
        // Keeps the alarm from starting with the scene, so that a playing alarm means something
        // started it.
        alarm->playOnAwake = false;
        pm->AlarmSound = alarm;
        failedMenu = panel("FailedMenu", false);
        holdPanel = panel("Timermen", false);
        pm->FailedMenu = failedMenu;
        pm->TimerCountMen = holdPanel;
        pm->FinishMenu = panel("FinishMenu", false);
        pm->Controller = panel("Controls", true);
        pm->TimeDownMenu = panel("ClockPanel", false);
        pm->star1 = panel("star1", false);
        pm->star2 = panel("star2", false);
        pm->star3 = panel("star3", false);
        pm->CountDownText = text("CountDown");
        countText = text("CollisionCount");
        pm->CollistionCountText = countText;
        pm->FinishScoreText = text("Award");
        pm->bestTime = text("Best");
        pm->currentTime = text("Current");
        pm->_text = text("Clock");
        auto& marker = s.createObject("ParkMarker").addComponent<MeshRenderer>();
        marker.material = makeMaterial("marker", Color::white());
        pm->ParkRenderer = marker;
        pm->clipSucces = makeSilentClip("success", 1.0f);
        pm->clipLost = makeSilentClip("lost", 1.0f);
    });
    // Set before the scene opens, so that its first frame already runs without gravity.
    t->physics().setGravity(Vec3(0.0f));
    open("CarLevel");
}

// Runs no frame itself: solid() and trigger() first add their component and then step, so the box
// and its component start together.
GameObject& DetectorLevel::box(const char* name, Vec3 position, Vec3 size, bool isTrigger)
{
    GameObject& go = t.scene().createObject(name);
    go.transform().setPosition(position);
    go.addComponent<BoxCollider>(size).setIsTrigger(isTrigger);
    return go;
}

Rigidbody& DetectorLevel::body(const char* name, const char* tag, Vec3 position, Vec3 size)
{
    GameObject& go = t.scene().createObject(name);
    go.setTag(tag);
    go.transform().setPosition(position);
    auto& rb = go.addComponent<Rigidbody>();
    rb.setMass(1000.0f);
    rb.setUseGravity(false);
    rb.setFreezeRotation(true);
    go.addComponent<BoxCollider>(size);
    t.step();
    return rb;
}

Rigidbody& DetectorLevel::markedVehicle(Vec3 position, float length, float heading)
{
    GameObject& go = t.scene().createObject("Vehicle");
    go.setTag("Player");
    go.transform().setPositionAndRotation(position, quatFromEuler({0, heading, 0}));
    auto& rb = go.addComponent<Rigidbody>();
    rb.setMass(1200.0f);
    rb.setUseGravity(false);
    rb.setFreezeRotation(true);
    go.addComponent<BoxCollider>(Vec3(1.8f, 1.4f, length));
    // For a length of 4 the markers sit at z = 1.85 and -1.85. Being 0.3 wide, they end flush with
    // the body at 2 and -2.
    for (const auto& [tag, z] : {std::pair<const char*, float>{"Front", length / 2 - 0.15f}, {"Back", -length / 2 + 0.15f}}) {
        // As children of the vehicle with local positions, the markers move and turn with it.
        GameObject& marker = t.scene().createObject(tag, &go);
        marker.setTag(tag);
        marker.transform().setLocalPosition({0, 0, z});
        marker.addComponent<BoxCollider>(Vec3(0.3f)).setIsTrigger(true);
    }
    t.step();
    return rb;
}

void DetectorLevel::push(Rigidbody& b, Vec3 velocity, double seconds)
{
    // Adding 0.5 rounds to the nearest frame at 60 a second: 0.33 s is 19.8 frames and gives 20,
    // where plain truncation would give 19.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
        // The velocity is set anew before each frame, so a contact in one frame does not slow the
        // next. A step may turn the body kinematic, so that is checked each time, and such a body
        // is left alone.
        if (!b.isKinematic()) b.setVelocity(velocity);
        t.step();
    }
    if (!b.isKinematic()) b.setVelocity(Vec3(0.0f));
}

void DetectorLevel::place(Rigidbody& b, Vec3 position)
{
    // Sets the position directly, so the body jumps there instead of sweeping through what lies
    // between.
    b.gameObject().transform().setPosition(position);
    b.setVelocity(Vec3(0.0f));
    t.step();
}

bool DetectorLevel::bannerShown()
{
    // manager() throws when no ad manager is alive, so false means that one exists but shows no
    // banner.
    auto& m = manager();
    return m.bannerView && m.bannerView->isVisible() && !m.bannerView->isDestroyed();
}

} // namespace testing_support
