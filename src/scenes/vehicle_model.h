#pragma once

#include <array>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "scenes/vehicle_data.h"

namespace scenes {

/// A box part of the body, vehicle-local: body colliders are made of the same boxes.
struct BodyBox {
    platform::Vec3 center;
    platform::Vec3 size;
};

/// What a body reads as, from its style and proportions: three buses and two rigid trucks
/// share a style but not a silhouette.
enum class BodyShape { Hatch, Sedan, Coupe, Suv, Shuttle, CityBus, Coach, BoxTruck, Tipper, Tractor };
BodyShape bodyShape(const VehicleSpec& entry);

/// The low-poly look of one vehicle: a handful of meshes, built once per vehicle and shared by
/// every copy of it (so the renderer draws equal parts together). The visual hull stays within
/// a few centimetres of the colliders' boxes.
struct VehicleModel {
    std::vector<BodyBox> hull;       // solid outline: the body colliders
    platform::MeshPtr body;          // painted panels
    platform::MeshPtr glass;         // windows
    platform::MeshPtr trim;          // bumpers, grille, sills, mirrors, arches
    platform::MeshPtr headLamps;
    platform::MeshPtr tailLamps;
    platform::MeshPtr plates;        // plain number plates, front and back
    platform::MeshPtr shadow;        // soft contact shadow on the ground
    platform::MeshPtr tyre;          // centred on the wheel, axle along x
    std::array<platform::MeshPtr, 4> rims; // four rim designs, face towards +x; set 0 is the standard one
    platform::MeshPtr arrow;         // guidance arrow pointing along +z
    platform::MeshPtr steeringWheel; // faces the driver along -z
    platform::Vec3 headLampCenter;   // right-hand lamp; the left mirrors it
    platform::Vec3 tailLampCenter;
    platform::Vec3 driverEye;        // dashboard camera position
    platform::Vec3 steeringWheelCenter;
    float roof = 0.0f;               // top of the body
};

/// Materials every copy of a vehicle shares; paint and brake lamps are per copy.
struct VehicleMaterials {
    platform::MaterialPtr glass;
    platform::MaterialPtr trim;
    platform::MaterialPtr headLamp;
    platform::MaterialPtr plate;
    platform::MaterialPtr shadow;
    platform::MaterialPtr tyre;
    std::array<platform::MaterialPtr, 4> rims;
    platform::MaterialPtr arrow;
    platform::MaterialPtr skid;
    platform::MaterialPtr smoke;
};

/// The rims' colours in design order: the garage's rim buttons show the same.
extern const std::array<platform::Color, 4> kRimColors;

VehicleModel buildVehicleModel(const VehicleSpec& entry);

/// A vehicle's paint: a clear coat that mirrors the sky at grazing angles, so it reads as gloss.
platform::MaterialPtr makePaint(std::string name, platform::Color color);
VehicleMaterials makeVehicleMaterials();

} // namespace scenes

namespace platform {
class GameObject;
class Scene;
} // namespace platform

namespace scenes {

/// The looks of a vehicle without anything to drive it (backdrops, the gallery): body, glass,
/// trim, lamps, plates, shadow and wheels with rim design 0, in `paint`.
platform::GameObject& buildVehicleLooks(platform::Scene& scene, const std::string& name, const VehicleSpec& entry,
                                        const VehicleModel& model, const VehicleMaterials& materials, platform::Color paint);

} // namespace scenes
