#pragma once

#include <csignal>

namespace platform {

/// While one lives, SIGTERM, SIGINT and SIGHUP no longer end the process at once: they ask the
/// game to quit (Application::quitRequested turns true), so the main loop finishes its frame
/// and leaves through the exit path, which saves what the store holds. The app makes one in
/// main(); tests and tools that make none keep the default handling.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    // SIGTERM, SIGINT, SIGHUP as they were handled before, given back at the end.
    struct sigaction mPrevious[3];
};

/// The signal that asked the game to quit, or 0.
int stopSignalReceived();

} // namespace platform
