#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

/// The thread on which a simulated SDK raises its events. The SDK decides on the main loop
/// *what* happens and *when* (from the engine clock, so tests are deterministic); this thread
/// only raises each event by handing it to the main loop, the way a device SDK calls back from
/// its own thread. raise() returns once every event is handed over, so none slips a frame.
class SdkThread {
public:
    using Task = std::function<void()>;
    /// `handOver` passes a task to the main loop (Engine::post); it is called on this thread.
    explicit SdkThread(std::function<void(Task)> handOver);
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    /// Raises `events` in order on the SDK thread; blocks until all are handed over.
    void raise(std::vector<Task> events);

private:
    void run();

    std::function<void(Task)> mHandOver;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::deque<Task> mQueue;
    bool mStopping = false;
    bool mBusy = false;
    std::thread mThread; // started on the first raise
};

} // namespace platform
