#pragma once

#include <array>

#include "progress/footprint.h"
#include "aids/guide_path.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "progress/level_result.h"

namespace game {
class CarInput;
}

namespace game::aids {

/// The reversing camera: while reverse is engaged, an inset view from the vehicle's tail (or the
/// trailer's) and guide lines on the ground where the rear corners will pass at the present
/// steering angle - red for the first metre, amber for the second, green beyond.
class ReverseGuide final : public platform::Component {
public:
    /// Guide line length (m) and sampling step (m).
    static constexpr float kLength = 6.0f;
    static constexpr float kStep = 0.25f;
    /// Width of a painted guide line (m).
    static constexpr float kLineWidth = 0.09f;

    platform::Ref<CarInput> input;
    /// The level's result: the aid works only while the run goes on (none: always).
    platform::Ref<game::LevelReport> report;
    platform::Ref<platform::Camera> rearCamera;
    /// The inset's frame on the HUD.
    platform::Ref<platform::GameObject> frame;
    /// Near (red), middle (amber) and far (green) stretches of the lines; they ride on the vehicle.
    std::array<platform::Ref<platform::MeshRenderer>, 3> bands;

    void lateUpdate() override;
    void onDisable() override;

    bool showing() const { return mShowing; }
    /// The rear corners' path as last drawn, in the vehicle's frame (x right, z forward).
    const GuideTracks& tracks() const { return mTracks; }

private:
    void findVehicle();
    void show(bool on);
    GuideGeometry geometry() const;
    void placeCamera();
    void drawLines();
    float groundHeight(platform::Vec3 above) const;

    platform::Ref<platform::GameObject> mVehicle;
    platform::Ref<platform::GameObject> mTrailer;
    Footprint mBox, mTrailerBox;
    float mWheelbase = 0.0f;
    float mRearAxleZ = 0.0f;
    float mTrailerAxleZ = 0.0f;
    bool mShowing = false;
    GuideTracks mTracks;
    bool mDrawn = false;
    float mDrawnSteer = 0.0f;
    platform::Vec2 mDrawnTrailer{0.0f};
};

} // namespace game::aids
