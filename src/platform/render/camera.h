#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace platform {

/// A view into the world. Every enabled camera renders, in depth order.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Viewport rectangle in screen fractions (x, y, width, height).
    Vec4 rect{0, 0, 1, 1};
    /// An inset that may lag a little (a map) is drawn into a picture of its own every this
    /// many frames and shown from that picture in between; 1 draws it every frame.
    int redrawEvery = 1;

    /// Width over height of the picture. It follows the viewport unless an aspect is forced;
    /// a forced aspect is drawn letterboxed inside the viewport, so a picture is never squashed.
    float aspect() const { return mAspect > 0.0f ? mAspect : mScreenAspect; }
    void setAspect(float a) { mAspect = a; }
    void resetAspect() { mAspect = 0.0f; }
    /// The forced aspect, or 0 when the camera follows its viewport.
    float forcedAspect() const { return mAspect; }
    /// The renderer sets the viewport's aspect each frame.
    void setScreenAspect(float a) { mScreenAspect = a; }

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

private:
    float mAspect = 0.0f;
    float mScreenAspect = 16.0f / 9.0f;
};

} // namespace platform
