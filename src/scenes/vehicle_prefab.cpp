#include "scenes/vehicle_prefab.h"

#include <cmath>
#include <memory>

#include "cameras/camera_move.h"
#include "menus/car_rings.h"
#include "progress/helper.h"
#include "menus/color_loader.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_bank.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/art/textures.h"
#include "scenes/skid_trail.h"
#include "scenes/tyre_smoke.h"
#include "scenes/vehicle_model.h"
#include "vehicle/car_audio.h"
#include "vehicle/car_controller.h"
#include "vehicle/easy_suspension.h"
#include "vehicle/skid_marks.h"
#include "vehicle/trucklight.h"

namespace scenes {

using platform::Color;
using platform::GameObject;
using platform::Scene;
using platform::Vec3;

namespace {

constexpr float kGravity = 9.81f;
constexpr const char* kWheelNames[4] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};

struct Shared {
    VehicleSpec entry;
    int number = 0;
    VehicleModel model;
    VehicleMaterials materials;
};

GameObject& child(Scene& scene, GameObject& parent, std::string name, Vec3 localPosition = Vec3(0.0f))
{
    GameObject& go = scene.createObject(std::move(name), &parent);
    go.transform().setLocalPosition(localPosition);
    return go;
}

platform::MeshRenderer& draw(GameObject& go, platform::MeshPtr mesh, platform::MaterialPtr material)
{
    auto& r = go.addComponent<platform::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
    return r;
}

/// Mark copies: a ribbon on the ground that goes away some time after the skid ends.
platform::Prefab skidMarkTemplate(const Shared& s)
{
    const float width = s.entry.wheelWidth;
    const float drop = s.entry.wheelRadius;
    platform::MaterialPtr material = s.materials.skid;
    return {"skid mark", [width, drop, material](Scene& scene) -> GameObject& {
                GameObject& go = scene.createObject("skid");
                auto& trail = go.addComponent<SkidTrail>();
                trail.width = width;
                trail.drop = drop;
                trail.material = material;
                return go;
            }};
}

/// Tyre smoke on roads: soft sprites puffed while the wheel skids, rising and thinning out.
platform::Prefab roadSmokeTemplate(const Shared& s)
{
    const float drop = s.entry.wheelRadius;
    // Heavier wheels throw bigger clouds.
    const float size = std::max(1.0f, s.entry.wheelRadius / 0.32f);
    platform::MaterialPtr material = s.materials.smoke;
    return {"tyre smoke", [drop, size, material](Scene& scene) -> GameObject& {
                GameObject& go = scene.createObject("tyre smoke");
                auto& smoke = go.addComponent<TyreSmoke>();
                smoke.drop = drop;
                smoke.startSize *= size;
                smoke.endSize *= size;
                smoke.material = material;
                return go;
            }};
}

platform::WheelCollider& addWheelCollider(GameObject& go, const VehicleSpec& v, float travel, float top)
{
    auto& w = go.addComponent<platform::WheelCollider>();
    w.radius = v.wheelRadius;
    w.mass = v.wheelMass;
    w.suspensionDistance = travel;
    // EasySuspension re-tunes these from the wheel's real sprung mass every frame; start close.
    const float corner = v.mass / 4.0f;
    w.suspensionSpring.spring = corner * v.naturalFrequency * v.naturalFrequency;
    w.suspensionSpring.damper = 2.0f * v.dampingRatio * std::sqrt(w.suspensionSpring.spring * corner);
    w.suspensionSpring.targetPosition = v.targetPosition;
    w.forceAppPointDistance = (v.centreOfMass.y - top + v.wheelRadius) - v.forceShift;
    auto curve = [](const FrictionCurve& f) {
        return platform::WheelFrictionCurve{f.extremumSlip, f.extremumValue, f.asymptoteSlip, f.asymptoteValue, f.stiffness};
    };
    w.forwardFriction = curve(v.forwardFriction);
    w.sidewaysFriction = curve(v.sidewaysFriction);
    return w;
}

/// The top camera looks down at 56 degrees: the place ahead and the vehicle's sides at once.
constexpr float kTopCameraPitch = 56.0f;

platform::Camera& addCamera(GameObject& go, const char* tag, Vec3 euler)
{
    go.setTag(tag);
    go.transform().setLocalEulerAngles(euler);
    auto& cam = go.addComponent<platform::Camera>();
    cam.setEnabled(false);
    return cam;
}

GameObject& build(Scene& scene, const Shared& s)
{
    const VehicleSpec& v = s.entry;
    const VehicleModel& m = s.model;
    const VehicleMaterials& mat = s.materials;

    GameObject& root = scene.createObject(v.name);
    root.setTag("Player");
    auto& body = root.addComponent<platform::Rigidbody>();
    body.setMass(v.mass);
    body.setAngularDrag(0.05f);
    body.setInterpolation(platform::RigidbodyInterpolation::Interpolate);
    for (const BodyBox& box : m.hull) root.addComponent<platform::BoxCollider>(box.size, box.center);

    // Looks. One body material per copy, so painting one vehicle paints only that one.
    GameObject& model = child(scene, root, "Model");
    auto paint = makePaint(v.name + " paint", v.palette[0]);
    draw(child(scene, model, "Body"), m.body, paint);
    draw(child(scene, model, "Glass"), m.glass, mat.glass);
    draw(child(scene, model, "Trim"), m.trim, mat.trim);
    draw(child(scene, model, "HeadLamps"), m.headLamps, mat.headLamp);
    auto brakeLamp = platform::makeMaterial(v.name + " brake lamp", {0.7f, 0.05f, 0.05f, 1.0f});
    brakeLamp->emission = {0.6f, 0.0f, 0.0f, 1.0f};
    brakeLamp->setFloat("_Intensity", 0.1f);
    draw(child(scene, model, "TailLamps"), m.tailLamps, brakeLamp);
    draw(child(scene, model, "Plates"), m.plates, mat.plate);
    draw(child(scene, model, "Shadow", {0.0f, 0.02f, 0.0f}), m.shadow, mat.shadow).castShadows = false;

    GameObject& centre = child(scene, root, "CentreOfMass", v.centreOfMass);

    // Wheels: colliders at the top of their travel, so that at rest (targetPosition of the
    // travel) the wheel stands on the ground under the body as the data places it.
    const float travel = kGravity / (v.targetPosition * v.naturalFrequency * v.naturalFrequency);
    const float top = v.wheelRadius + (1.0f - v.targetPosition) * travel;
    const Vec3 places[4] = {{-v.frontX, 0, v.frontZ}, {v.frontX, 0, v.frontZ}, {-v.rearX, 0, v.rearZ}, {v.rearX, 0, v.rearZ}};
    GameObject& colliders = child(scene, root, "WheelColliders");
    GameObject& wheels = child(scene, root, "Wheels");
    auto& audio = root.addComponent<game::CarAudio>();
    auto& car = root.addComponent<game::CarController>();
    const bool isCar = v.kind == game::VehicleType::Car;
    std::array<std::vector<platform::Ref<GameObject>>, 4> rimSets;
    mat.skid->mainTexture = art::skid(scene.engine());
    mat.smoke->mainTexture = art::smoke(scene.engine());
    const platform::Prefab markTemplate = skidMarkTemplate(s);
    const platform::Prefab smokeTemplate = roadSmokeTemplate(s);
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = places[i];
        GameObject& wc = child(scene, colliders, kWheelNames[i], {p.x, top, p.z});
        platform::WheelCollider& collider = addWheelCollider(wc, v, travel, top);
        GameObject& wheel = child(scene, wheels, kWheelNames[i], {p.x, v.wheelRadius, p.z});
        draw(wheel, m.tyre, mat.tyre);
        for (int set = 0; set < (isCar ? 4 : 1); ++set) {
            GameObject& rim = child(scene, wheel, "Rim" + std::to_string(set));
            if (p.x < 0.0f) rim.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f}); // the rim's face looks out
            // The tyre is solid to its axle, so a rim's shadow falls inside the tyre's: leaving
            // it out of the shadow pass spares it 1,300 triangles a vehicle.
            draw(rim, m.rims[static_cast<std::size_t>(set)], mat.rims[static_cast<std::size_t>(set)]).castShadows = false;
            rim.setActive(set == 0);
            rimSets[static_cast<std::size_t>(set)].emplace_back(rim);
        }
        auto& skid = wheel.addComponent<game::SkidMarks>();
        skid.CorrespondingCollider = collider;
        skid.skidMarkPrefab = markTemplate;
        skid.roadFX = smokeTemplate;
        car.Wheel_Colliders[static_cast<std::size_t>(i)] = collider;
        car.Wheel_Transforms[static_cast<std::size_t>(i)] = wheel;
    }
    // Engine braking reaches the driven wheels only.
    const int firstDriven = v.driveType == game::CarDriveType::RearWheelDrive ? 2 : 0;
    const int lastDriven = v.driveType == game::CarDriveType::FrontWheelDrive ? 1 : 3;
    const float driven = static_cast<float>(lastDriven - firstDriven + 1);
    for (int i = 0; i < 4; ++i) {
        platform::WheelCollider& w = *car.Wheel_Colliders[static_cast<std::size_t>(i)];
        const bool isDriven = i >= firstDriven && i <= lastDriven;
        if (isDriven) w.drivelineDrag = v.DrivelineDrag / driven;
        w.drive.steerRate = v.SteerRate;
        w.drive.reverseSpeed = v.ReverseTopspeed / 3.6f;
        // The reverse pedal turns every wheel, the accelerator the driven ones: both brake
        // against the roll with the same torque at full pedal.
        w.drive.counterBrake = v.OppositePedalBrake;
        w.drive.counterBrakeFull = v.ReverseTorque;
        w.drive.creepSpeed = isDriven ? v.CreepSpeed / 3.6f : 0.0f;
        w.drive.creepTorque = isDriven ? v.CreepTorque / driven : 0.0f;
    }

    GameObject& steering = child(scene, root, "SteeringWheel", m.steeringWheelCenter);
    draw(steering, m.steeringWheel, mat.trim);

    // Parking markers at the two ends: small triggers that report their own tags.
    const float markerY = v.clearance + 0.5f * (m.roof - v.clearance) * 0.6f;
    for (const auto& [name, z] : {std::pair<const char*, float>{"Front", v.length / 2 - 0.15f}, {"Back", -v.length / 2 + 0.15f}}) {
        GameObject& marker = child(scene, root, name, {0.0f, markerY, z});
        marker.setTag(name);
        marker.addComponent<platform::BoxCollider>(Vec3(0.3f)).setIsTrigger(true);
    }

    GameObject& helper = child(scene, root, "Helper", {0.0f, m.roof + 1.2f, 0.0f});
    helper.setTag("Helper");
    // Points at the parking place and hides for good once the vehicle is about one length away.
    helper.addComponent<game::Helper>().DistanceToHide = v.length + 2.0f;
    draw(helper, m.arrow, mat.arrow).castShadows = false;

    GameObject& night = child(scene, root, "NightLights");
    // One beam from the middle of the nose: a software rasteriser affords two lights a pixel,
    // and the second goes to the light over the vehicle.
    GameObject& beam = child(scene, night, "HeadLights", {0.0f, m.headLampCenter.y, m.headLampCenter.z + 0.05f});
    beam.transform().setLocalEulerAngles({6.0f, 0.0f, 0.0f});
    auto& headLights = beam.addComponent<platform::Light>();
    headLights.type = platform::LightType::Spot;
    headLights.color = {1.0f, 0.95f, 0.82f, 1.0f};
    headLights.intensity = 3.0f;
    headLights.range = 35.0f;
    headLights.spotAngle = 80.0f;
    // A cool light above and behind, so the roof, the back and a trailer read against the
    // night; it spills the headlamps' warmth round the vehicle's own body too.
    const bool tractor = bodyShape(v) == BodyShape::Tractor;
    GameObject& over = child(scene, night, "RigLight",
                             tractor ? Vec3{0.0f, m.roof + 3.0f, -v.length / 2 - 6.0f} : Vec3{0.0f, m.roof + 1.5f, -v.length / 2 - 2.0f});
    auto& rig = over.addComponent<platform::Light>();
    rig.type = platform::LightType::Point;
    rig.color = {0.78f, 0.86f, 1.0f, 1.0f};
    rig.intensity = 0.75f;
    rig.range = tractor ? 26.0f : v.length + 8.0f;
    night.setActive(false);

    GameObject& brakes = child(scene, root, "BrakeLights");
    for (float side : {-1.0f, 1.0f}) {
        GameObject& lamp = child(scene, brakes, side < 0 ? "BrakeLightLeft" : "BrakeLightRight",
                                 {side * m.tailLampCenter.x, m.tailLampCenter.y, m.tailLampCenter.z - 0.1f});
        auto& light = lamp.addComponent<platform::Light>();
        light.color = {1.0f, 0.1f, 0.05f, 1.0f};
        light.intensity = 0.0f;
        light.range = 4.0f;
        car.backLights.emplace_back(light);
    }

    GameObject& alarm = child(scene, root, "ReverseAlarm", {0.0f, 0.8f, -v.length / 2});
    auto& beep = alarm.addComponent<platform::AudioSource>();
    beep.loop = true;
    beep.playOnAwake = false;
    audio.reverseAlarm = beep;

    // The engine loop goes on the root's own source, made by CarAudio; the others are children.
    const platform::SoundBank& sounds = scene.engine().audio().sounds();
    audio.EngineSound = sounds.engineLoop;
    beep.clip = sounds.reverseBeep;
    auto& crash = child(scene, root, "CrashSound", {0.0f, 0.8f, 0.0f}).addComponent<platform::AudioSource>();
    crash.clip = sounds.crash;
    crash.playOnAwake = false;
    audio.crashSound = crash;

    addCamera(child(scene, root, "Camera1", m.driverEye), "Camera1", {4.0f, 0.0f, 0.0f});
    addCamera(child(scene, root, "Camera2", topCameraPosition(v.length, -0.5f * v.length, m.roof)), "Camera2",
              {kTopCameraPitch, 0.0f, 0.0f});
    addCamera(child(scene, root, "Camera3", {0.0f, v.clearance + 0.5f, v.length / 2 + 0.25f}), "Camera3",
              {14.0f, 0.0f, 0.0f});
    platform::Camera& orbitCamera = addCamera(child(scene, root, "Camera-4-Orbit", {0.0f, m.roof + 2.5f, -v.length - 4.0f}),
                                              "Camera4", {14.0f, 0.0f, 0.0f});
    // The orbit camera circles the vehicle while a finger holds the drag area.
    auto& orbit = orbitCamera.gameObject().addComponent<game::CameraMove>();
    orbit.distance = v.length + 4.0f;
    orbit.minDistance = 0.6f * v.length + 2.0f;
    orbit.maxDistance = 1.6f * v.length + 6.0f;
    orbit.yOffset = 0.6f * m.roof;
    orbit.pinchSpeed = 0.5f;

    car.m_CarDriveType = v.driveType;
    car.CentreOfMass = centre.transform();
    car.MaxSteerInput = v.MaxSteerInput;
    car.m_SteerHelper = v.m_SteerHelper;
    car.EngineTorque = v.EngineTorque;
    car.ReverseTorque = v.ReverseTorque;
    car.m_Downforce = v.m_Downforce;
    car.m_SpeedType = v.speedType;
    car.m_Topspeed = v.m_Topspeed;
    car.m_SlipLimit = v.m_SlipLimit;
    car.carBackLightMaterial = brakeLamp;
    car.SteeringWheelTransform = steering.transform();
    car.gearRatio = v.gearRatio;
    car.helper = helper;
    car.nightLights = night;
    // Every kind carries the light button's group, not only trucks.
    root.addComponent<game::trucklight>().nightLights = night;

    auto& suspension = root.addComponent<game::EasySuspension>();
    suspension.naturalFrequency = v.naturalFrequency;
    suspension.dampingRatio = v.dampingRatio;
    suspension.forceShift = v.forceShift;

    auto& colour = root.addComponent<game::ColorLoader>();
    colour.Colors.assign(v.palette.begin(), v.palette.end());
    colour.mat = paint;
    colour.CarID = std::to_string(s.number);
    colour.vehicleType = v.kind;
    if (isCar) {
        auto& rings = root.addComponent<game::CarRings>();
        rings.rings_0 = rimSets[0];
        rings.rings_1 = rimSets[1];
        rings.rings_2 = rimSets[2];
        rings.rings_3 = rimSets[3];
    }
    return root;
}

} // namespace

platform::Prefab vehiclePrefab(const VehicleSpec& entry, int number)
{
    auto shared = std::make_shared<Shared>();
    shared->entry = entry;
    shared->number = number;
    shared->model = buildVehicleModel(entry);
    shared->materials = makeVehicleMaterials();
    return {entry.name, [shared](Scene& scene) -> GameObject& { return build(scene, *shared); }};
}

Vec3 topCameraPosition(float length, float rear, float roof)
{
    // High enough to see far ahead; back far enough that the bottom of the picture (the view's
    // lower edge falls about a tenth of the height behind the camera) takes in the rear end
    // with a metre to spare, so the player sees both ends while parking.
    constexpr float kAbove = 11.0f, kRearShare = 0.1f, kRearMargin = 1.0f; // m, -, m
    const float height = roof + kAbove + 0.5f * length;
    return {0.0f, height, rear - kRearShare * height - kRearMargin};
}

std::vector<platform::Prefab> vehiclePrefabs(const VehicleCatalog& catalog)
{
    std::vector<platform::Prefab> out;
    for (std::size_t i = 0; i < catalog.vehicles.size(); ++i)
        out.push_back(vehiclePrefab(catalog.vehicles[i], static_cast<int>(i)));
    return out;
}

} // namespace scenes
