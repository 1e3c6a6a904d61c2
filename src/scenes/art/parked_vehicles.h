#pragma once

#include "platform/math.h"
#include "scenes/vehicle_model.h"

namespace platform {
class GameObject;
}

namespace scenes::art {

/// The vehicle a parked body of `size` (width, height, length) reads as: a sedan up to 2 m
/// tall, a city bus from 10 m long, a box truck between. Sized so the model stays within a
/// few centimetres of that box, on its wheels.
VehicleSpec parkedVehicleSpec(platform::Vec3 size);

/// Draws a parked vehicle of `size` in `paint` on `go` (origin on the ground under its middle,
/// facing +z): the players' own low-poly models, lamps off. Meshes and materials are made once
/// per run and shared, so every parked vehicle of a size draws in the same few instanced calls
/// (the body once per paint).
void drawParkedVehicle(platform::GameObject& go, platform::Vec3 size, platform::Color paint);

} // namespace scenes::art
