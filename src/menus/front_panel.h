#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// One panel in front at a time. Of `panels`, the one opened last shows and any opened before
/// it waits hidden until it closes, then shows again; while any is open, every object of
/// `covered` (the screen's own controls and read-outs under the panels) is hidden, and shown
/// again once the last panel closes. So no button of what lies underneath pokes out round a
/// panel, and no control is left half under one. It only hides what it finds shown and only
/// shows again what it hid, so what the screen's own components hide stays hidden.
class FrontPanel final : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> panels;
    std::vector<platform::Ref<platform::GameObject>> covered;

    void update() override { arrange(); }
    // Again after every component's update, so a panel opened this frame is drawn alone.
    void lateUpdate() override { arrange(); }

private:
    void arrange();
    std::vector<platform::Ref<platform::GameObject>> mOpen;   // oldest first; all but the last wait hidden
    std::vector<platform::Ref<platform::GameObject>> mHidden; // covered objects hidden here
};

} // namespace game
