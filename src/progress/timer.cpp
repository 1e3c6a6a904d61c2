/*
 * Holds the start instant in double precision and on each update derives minutes, seconds and
 * hundredths from it for the label.
 */
#include "progress/timer.h"

#include <cmath>

#include "platform/strings.h"
#include "platform/time.h"

namespace game {

void Timer::start()
{
    mStart = Component::time().time();
    starttime = static_cast<float>(mStart);
}

void Timer::update()
{
    const double t = Component::time().time() - mStart;
    timecount = static_cast<float>(t);
    minutes = static_cast<int>(std::floor(t / 60.0));
    seconds = static_cast<int>(std::floor(std::fmod(t, 60.0)));
    // At t = 75.5, 7550 mod 100 gives 50, shown as "01 : 15 : 50".
    fraction = static_cast<int>(std::floor(std::fmod(t * 100.0, 100.0)));
    timerLabel->text = platform::format("%02d : %02d : %02d", minutes, seconds, fraction);
}

} // namespace game
