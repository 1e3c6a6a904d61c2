/*
 * Turns touch, mouse and scroll input into a yaw x, a pitch y and a distance, and places the
 * camera on a sphere around the target from them. findTarget() seeds the angles and, outside the
 * garage, looks up the target after a delay. Until a target is set, lateUpdate() returns early and
 * the camera stays put.
 */
#include "cameras/camera_move.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace game {

using platform::TouchPhase;
using platform::Vec3;

void CameraMove::start() { startRoutine(findTarget()); }

platform::Routine CameraMove::findTarget()
{
    const Vec3 euler = transform().eulerAngles();
    x = euler.y;
    y = euler.x;
    if (auto* body = gameObject().getComponent<platform::Rigidbody>()) body->setFreezeRotation(true);
    co_await platform::wait(kTargetDelay);
    if (!isGarage) {
        if (platform::GameObject* player = scene().findWithTag("Player")) target = player->transform();
    }
    // Replaces the yaw read before the wait; the pitch read there stays.
    x = newXValue;
}

void CameraMove::lateUpdate()
{
    if (!canDrag || !target || !gameObject().getComponent<platform::Camera>()) return;
    const platform::Input& in = input();

    // Zoom is proportional to the distance: at 1.0, an axis value of 0.1 adds 0.1.
    distance = std::clamp(distance + in.getAxis("Mouse ScrollWheel") * distance, minDistance, maxDistance);

    const int touches = in.touchCount();
    if (touches == 1 && in.getTouch(0).phase == TouchPhase::Moved) {
        touch = in.getTouch(0);
        x += touch.deltaPosition.x * xSpeed * kDragGain;
        y -= touch.deltaPosition.y * ySpeed * kDragGain;
    }
    if (touches >= 2) {
        const platform::Touch& a = in.getTouch(0);
        const platform::Touch& b = in.getTouch(1);
        if (a.phase == TouchPhase::Moved || b.phase == TouchPhase::Moved) {
            // The change in finger spacing gives only the direction of the zoom; the size comes
            // from how differently the two fingers moved.
            curDist = glm::length(a.position - b.position);
            const float step = glm::length(a.deltaPosition - b.deltaPosition) * pinchSpeed / 10.0f;
            // Left unclamped here: the scroll step clamps it next frame.
            distance += curDist > lastDist ? step : -step;
            lastDist = curDist;
        }
    }
    if (touches == 2) {
        x += in.getAxis("Mouse X") * xSpeed * kDragGain;
        y -= in.getAxis("Mouse Y") * ySpeed * kDragGain;
    }

    // Folds one turn before clamping: 370 becomes 10, not the upper limit.
    if (y < -360.0f) y += 360.0f;
    if (y > 360.0f) y -= 360.0f;
    y = std::clamp(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

    const platform::Quat rotation = platform::quatFromEuler({y, x, 0.0f});
    const float yr = y * platform::kDegToRad;
    const float xr = x * platform::kDegToRad;
    // Unit vector from camera to pivot. At pitch 30 and distance 1.5, subtracting it puts the
    // camera 0.75 above the pivot and about 1.3 back.
    const Vec3 view{std::cos(yr) * std::sin(xr), -std::sin(yr), std::cos(yr) * std::cos(xr)};
    const Vec3 desired = target->position() + Vec3(0.0f, yOffset, 0.0f) - distance * view;
    // The factor is not scaled by frame time: 1 or more jumps to the desired point at once.
    const float f = std::clamp(static_cast<float>(cameraSpeed), 0.0f, 1.0f);
    platform::Transform& self = transform();
    self.setPosition(self.position() + (desired - self.position()) * f);
    self.setRotation(rotation);
}

} // namespace game
