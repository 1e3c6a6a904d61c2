#pragma once

namespace platform {
class GameObject;
class Scene;
} // namespace platform

namespace scenes {

/// The ad manager's object: tagged "Ads", with Mediation_Manager (its unit ids from the
/// settings) and ServicesSetup. Put one in the start-up scene and in every level scene; the
/// first survives scene loads and a later copy removes itself when it wakes.
platform::GameObject& makeAdsObject(platform::Scene& scene);

} // namespace scenes
