#include "platform/stop_signals.h"

#include <iterator>

namespace platform {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The one thing a signal handler may safely touch: set by the handler, read by the main loop.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int signal) { gStopSignal = signal; }

} // namespace

StopSignals::StopSignals() : mPrevious{}
{
    static_assert(sizeof mPrevious / sizeof mPrevious[0] == std::size(kStopSignals));
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // a write in progress is finished, not failed with EINTR
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &action, &mPrevious[i]);
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &mPrevious[i], nullptr);
}

int stopSignalReceived() { return gStopSignal; }

} // namespace platform
