#pragma once

#include <array>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// On a car model: its four rim sets, one shown at a time, from the saved choice of the
/// selected car when the model is created.
class CarRings final : public platform::Component {
public:
    static constexpr int kSets = 4;

    std::vector<platform::Ref<platform::GameObject>> rings_0;
    std::vector<platform::Ref<platform::GameObject>> rings_1;
    std::vector<platform::Ref<platform::GameObject>> rings_2;
    std::vector<platform::Ref<platform::GameObject>> rings_3;
    int carID = 0;

    void awake() override;

    /// Shows rim set `set` (0 to 3) and hides the others; any other value changes nothing.
    void showSet(int set);

private:
    std::vector<platform::Ref<platform::GameObject>>& list(int set);
};

} // namespace game
