#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"
#include "progress/level_result.h"

namespace game::aids {

/// Sits on the vehicle and remembers what it last hit and where, for HitFeedback.
class HitListener final : public platform::Component {
public:
    struct Contact {
        platform::Vec3 point{0.0f};
        std::string what; // "cone", "parked car", ...
        int step = -1;
    };
    void onCollisionEnter(const platform::Collision& collision) override;
    const Contact& last() const { return mLast; }

private:
    Contact mLast;
};

/// "What the player hit, where, and why the level ended": a marker at the contact point of every
/// counted collision, the counter pulsing, a short toast ("2 of 4 - cone") and a knock of its own;
/// the failed panels say why the run ended, the level-complete panel how well the vehicle stood.
/// It reads all of it from the level's published result.
class HitFeedback final : public platform::Component {
public:
    static constexpr float kToastSeconds = 1.6f;
    static constexpr float kMarkerSeconds = 1.0f;
    static constexpr float kPulseSeconds = 0.45f;

    /// Marker, toast, pulse and knock for each counted hit (the "hit markers" aid).
    bool showHits = true;
    platform::Ref<platform::Text> toast;
    platform::Ref<platform::Transform> counter;
    platform::Ref<platform::AudioSource> knock;
    platform::ClipPtr knockClip;
    platform::MeshPtr markerMesh;
    platform::Color markerColour{1.0f, 0.25f, 0.15f, 0.8f};
    /// The panels' lines that say why or how well.
    platform::Ref<platform::Text> failReason, terrainReason, standing;
    /// The level's result: the hits counted and how the run ended.
    platform::Ref<LevelReport> report;

    void start() override;
    void update() override;

    const std::string& lastToast() const { return mLastToast; }
    /// "Time's up", "Fourth collision: parked car" or "Left the yard": why the run ended.
    const std::string& failure() const { return mFailure; }
    /// How far the vehicle stood from the place's centre (m) and from its direction (degrees).
    float offCentre() const { return mOffCentre; }
    float offStraight() const { return mOffStraight; }

private:
    void attach();
    void counted(int count);
    void animate();
    void explainEnd(const LevelResult& result);

    struct Marker {
        platform::Ref<platform::GameObject> object;
        platform::MaterialPtr material;
        float age = 0.0f;
    };
    platform::Ref<platform::GameObject> mVehicle;
    platform::Ref<HitListener> mListener;
    int mSeen = 0;
    std::string mLastHit;
    std::vector<Marker> mMarkers;
    float mToastAge = -1.0f;
    float mPulseAge = -1.0f;
    std::string mLastToast;
    std::string mFailure;
    float mOffCentre = 0.0f, mOffStraight = 0.0f;
    bool mExplained = false;
};

/// "cone", "barrier", "parked car" ... for the object a vehicle hit.
std::string obstacleName(const platform::GameObject& hit);

} // namespace game::aids
