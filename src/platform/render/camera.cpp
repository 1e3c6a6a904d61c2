/*
 * Turns the camera's transform and lens settings into left-handed view and projection matrices.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/transform.h"

namespace platform {

Mat4 Camera::viewMatrix() const
{
    // Left-handed: +z forward, +x right on screen.
    const Vec3 eye = transform().position();
    return glm::lookAtLH(eye, eye + transform().forward(), transform().up());
}

Mat4 Camera::projectionMatrix() const
{
    // NO means clip depth runs from -1 to 1, OpenGL's default.
    return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect(), nearClipPlane, farClipPlane);
}

} // namespace platform
