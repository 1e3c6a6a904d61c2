/*
 * Runs a countdown routine that redraws the text and fill about once a second and logs when it
 * ends.
 */
#include "menus/loading_timer.h"

#include "platform/log.h"
#include "platform/math.h"
#include "platform/strings.h"

namespace game {

void LoadingTimer::start()
{
    remainingDuration = Duration;
    startRoutine(countdown());
}

void LoadingTimer::Being(int Second)
{
    remainingDuration = Second;
    startRoutine(countdown());
}

void LoadingTimer::OnPointerClick() { Pause = !Pause; }

platform::Routine LoadingTimer::countdown()
{
    // Zero is shown too: a Duration of 3 gives 03, 02, 01, 00.
    while (remainingDuration >= 0) {
        if (Pause) {
            // A paused countdown must still yield each frame, or this loop would never return.
            co_await platform::nextFrame();
            continue;
        }
        uiText->text = platform::format("%d%d", remainingDuration / 10, remainingDuration % 10);
        uiFill->fillAmount =
            Duration == 0 ? 0.0f : platform::clamp01(static_cast<float>(remainingDuration) / static_cast<float>(Duration));
        --remainingDuration;
        co_await platform::wait(1.0);
        co_await platform::nextFrame();
    }
    log().info("End");
}

} // namespace game
