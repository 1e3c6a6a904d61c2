#pragma once

#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"

namespace game {

/// Holds the scene's ambient sound, sea and main camera for the settings; nothing reads the
/// saved "AmbientSound" and "Sea" flags yet, so its start-up does nothing.
class SettingsLoader1 final : public platform::Component {
public:
    platform::Ref<platform::AudioSource> AmbiantSound;
    platform::Ref<platform::MeshRenderer> Sea;
    platform::Ref<platform::Camera> mainCamera;

    void start() override {}
};

} // namespace game
