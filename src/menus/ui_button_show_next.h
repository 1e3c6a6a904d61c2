#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// A carousel: shows one object of the list at a time; next from the last shows the first,
/// previous from the first shows the last. An empty list shows nothing.
class UIButton_ShowNext final : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> ObjectsList;
    int shownObjectIndex = -1;

    void start() override;

    void SelectNextObject();
    void SelectPreviousObject();
    /// An index outside the list changes nothing.
    void SelectObject(int index);
};

} // namespace game
