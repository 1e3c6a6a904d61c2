#pragma once

#include <vector>

#include "platform/scene/scene.h"
#include "scenes/vehicle_data.h"

namespace scenes {

/// The drivable model of one vehicle entry: the root is tagged "Player" and carries the rigid
/// body, the body colliders, CarController, EasySuspension, CarAudio and ColorLoader (CarRings
/// on cars). Children, by name:
///   "Model"            painted body ("Body", whose material is the one ColorLoader paints),
///                      "Glass", "Trim", "HeadLamps", "TailLamps" (the brake-light material)
///   "CentreOfMass"
///   "WheelColliders"   "FrontLeft", "FrontRight", "RearLeft", "RearRight" (wheel order 0..3)
///   "Wheels"           the visible wheels in the same order, each with SkidMarks; car wheels
///                      hold four rim sets "Rim0".."Rim3"
///   "SteeringWheel"
///   "Front", "Back"    small marker triggers tagged "Front" / "Back" at the two ends
///   "Helper"           guidance arrow, tagged "Helper"
///   "NightLights"      the night light group (two spot lights)
///   "BrakeLights"      two red lights, CarController::backLights
///   "ReverseAlarm"     audio source, CarAudio::reverseAlarm
///   "Camera1" (dashboard), "Camera2" (top), "Camera3" (front), "Camera-4-Orbit" (orbit,
///                      tagged "Camera4"): cameras tagged "Camera1".."Camera4", disabled
/// `number` is the vehicle's number in its kind (index in the catalog): the paint key and the
/// rim keys use it.
platform::Prefab vehiclePrefab(const VehicleSpec& entry, int number);

/// Where the top camera sits (vehicle-local) over what it must show while parking: `length`
/// metres of vehicle (a truck and its trailer) ending at `rear` (z), `roof` metres tall. It
/// looks down ahead and keeps the rear end in the bottom of the picture.
platform::Vec3 topCameraPosition(float length, float rear, float roof);

/// Prefabs of a whole catalog, index = vehicle number.
std::vector<platform::Prefab> vehiclePrefabs(const VehicleCatalog& catalog);

} // namespace scenes
