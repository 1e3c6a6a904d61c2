#pragma once

#include <functional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace game {

/// Marks the current choice of a row of options (a quality level, a colour, a rim, a level):
/// the mark of the option `current` names is shown and every other one hidden. It reads the
/// choice each frame, so one made anywhere (a button, a key, another panel, a vehicle stepped
/// to) shows at once; a mark only changes when the choice does.
class ChoiceMarks final : public platform::Component {
public:
    /// One per option, by the option's index.
    std::vector<platform::Ref<platform::GameObject>> marks;
    /// The chosen option's index; one outside the marks (a saved value no option offers) marks none.
    std::function<int()> current;

    void start() override { show(); }
    void update() override { show(); }

private:
    void show();
    int mShown = -2; // nothing applied yet
};

} // namespace game
