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

/// The low-poly look of one vehicle: a handful of meshes, built once per vehicle and shared by
/// every copy of it (so the renderer draws equal parts together).
struct VehicleModel {
    std::vector<BodyBox> hull;       // solid outline: the body colliders
    platform::MeshPtr body;          // painted panels
    platform::MeshPtr glass;         // window band
    platform::MeshPtr trim;          // bumpers, grille, sills
    platform::MeshPtr headLamps;
    platform::MeshPtr tailLamps;
    platform::MeshPtr tyre;          // centred on the wheel, axle along x
    std::array<platform::MeshPtr, 4> rims; // four rim designs; set 0 is the standard one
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
    platform::MaterialPtr tyre;
    std::array<platform::MaterialPtr, 4> rims;
    platform::MaterialPtr arrow;
    platform::MaterialPtr skid;
    platform::MaterialPtr smoke;
};

VehicleModel buildVehicleModel(const VehicleSpec& entry);
VehicleMaterials makeVehicleMaterials();

} // namespace scenes
