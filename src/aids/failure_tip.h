#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/ui/widgets.h"
#include "progress/level_result.h"

namespace game::aids {

/// One thing to do better, from how a failed run went ("" for a run that was completed or
/// is still running): reversing too fast near the place, ending askew, the clock ending just
/// short of the place or far from it, knocks, leaving the yard.
std::string tipFor(const LevelResult& result);

/// Writes the tip under the failure reason of the failed panels when the run ends.
class FailureTip final : public platform::Component {
public:
    platform::Ref<LevelReport> report;
    platform::Ref<platform::Text> failedTip, terrainTip;

    void start() override;
    const std::string& tip() const { return mTip; }

private:
    void show(const LevelResult& result);
    std::string mTip;
};

} // namespace game::aids
