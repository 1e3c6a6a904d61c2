#include "platform/ads_sdk/sdk_thread.h"

namespace platform {

SdkThread::SdkThread(std::function<void(Task)> handOver) : mHandOver(std::move(handOver)) {}

SdkThread::~SdkThread()
{
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) mThread.join();
}

void SdkThread::raise(std::vector<Task> events)
{
    if (events.empty()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser page without threads: the events are handed over from here, in order, which
    // is what the main loop sees from a thread too (each runs at the start of the next frame).
    for (Task& e : events) mHandOver(std::move(e));
    return;
#endif
    std::unique_lock lock(mMutex);
    if (!mThread.joinable()) mThread = std::thread([this] { run(); });
    for (Task& e : events) mQueue.push_back(std::move(e));
    mWake.notify_one();
    mDone.wait(lock, [this] { return mQueue.empty() && !mBusy; });
}

void SdkThread::run()
{
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mStopping && mQueue.empty()) return;
        Task task = std::move(mQueue.front());
        mQueue.pop_front();
        mBusy = true;
        lock.unlock();
        mHandOver(std::move(task));
        lock.lock();
        mBusy = false;
        if (mQueue.empty()) mDone.notify_all();
    }
}

} // namespace platform
