#pragma once

#include "platform/audio/audio_source.h"

namespace game {

/// The horn buttons: each puts its clip on the one horn source and plays it from the start.
class VehicleHorn final : public platform::Component {
public:
    platform::Ref<platform::AudioSource> hornSource;
    platform::ClipPtr horn;
    platform::ClipPtr airBrake;
    platform::ClipPtr kangnatera;
    platform::ClipPtr pepepe;

    void HornOn() { playClip(horn); }
    void HornOff() { playClip(airBrake); }
    void kangnaterani() { playClip(kangnatera); }
    void pepepeh() { playClip(pepepe); }

private:
    void playClip(const platform::ClipPtr& clip);
};

} // namespace game
