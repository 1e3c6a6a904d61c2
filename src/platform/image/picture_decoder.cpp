/*
 * Serves picture requests on one worker thread. A request becomes a job in a queue, and the caller
 * keeps a shared handle to poll while the worker opens the folder, picks a file and fills in the
 * outcome. The mutex guards the queue and the busy, paused and stop flags; decoding runs outside
 * it. The outcome passes to the caller through the release store of the done flag.
 */
#include "platform/image/picture_decoder.h"

#include <tuple>

namespace platform {

// The fit size is part of the key, because one file fitted to two sizes gives two different
// textures.
bool PictureDecoder::SharedKey::operator<(const SharedKey& o) const
{
    return std::tie(id.device, id.inode, id.size, id.modifiedNs, fitWidth, fitHeight) <
           std::tie(o.id.device, o.id.inode, o.id.size, o.id.modifiedNs, o.fitWidth, o.fitHeight);
}

// Lets the job in progress finish, then joins. Requests still queued are dropped, and their done()
// stays false.
PictureDecoder::~PictureDecoder()
{
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) mThread.join();
}

std::shared_ptr<const PendingPicture> PictureDecoder::request(PictureRequest request)
{
    auto pending = std::make_shared<PendingPicture>();
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back({std::move(request), pending});
        // Started under the lock, so two first requests cannot both make a thread.
        if (!mThread.joinable()) mThread = std::thread([this] { run(); });
    }
    mWake.notify_one();
    return pending;
}

void PictureDecoder::waitIdle()
{
    std::unique_lock lock(mMutex);
    // While paused, a queue that still holds requests counts as idle; just the job in progress is
    // waited for.
    mIdle.wait(lock, [this] { return (mQueue.empty() || mPaused) && !mBusy; });
}

void PictureDecoder::pause()
{
    std::lock_guard lock(mMutex);
    mPaused = true;
}

void PictureDecoder::resume()
{
    {
        std::lock_guard lock(mMutex);
        mPaused = false;
    }
    mWake.notify_one();
}

void PictureDecoder::run()
{
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStop || (!mQueue.empty() && !mPaused); });
        if (mStop) return;
        // The job is moved out so the lock can be released while it is served; request() then does
        // not wait for a decode.
        Job job = std::move(mQueue.front());
        mQueue.pop_front();
        mBusy = true;
        lock.unlock();
        serve(job.request, job.pending->mOutcome);
        // Must come after the last write to the outcome: a caller that sees done() may read it
        // without a lock.
        job.pending->mDone.store(true, std::memory_order_release);
        lock.lock();
        mBusy = false;
        mIdle.notify_all();
    }
}

void PictureDecoder::serve(const PictureRequest& request, PictureOutcome& out)
{
    const auto folder = ConfinedFolder::open(request.root, request.folder, request.createFolder, out.folderError);
    if (!folder) return;
    const std::vector<std::string> names = folder->fileNames();
    auto skip = [&](const std::string& name, std::string why) {
        // With 7 unusable files, 5 are named and skippedCount is 7.
        if (out.skipped.size() < PictureOutcome::kReportedSkips) out.skipped.emplace_back(name, std::move(why));
        ++out.skippedCount;
    };
    auto tryFile = [&](const std::string& name) {
        std::string why;
        ConfinedFolder::File file = folder->openFile(name, why);
        if (!file.ok()) {
            skip(name, why);
            return false;
        }
        PictureResult picture = pictureOf(file, name, request.limits);
        if (!picture.ok()) {
            skip(name, picture.error);
            return false;
        }
        out.texture = std::move(picture.texture);
        out.file = name;
        return true;
    };
    if (request.index >= 0) {
        // An index past the end leaves the outcome without a texture and without a skip.
        if (static_cast<std::size_t>(request.index) < names.size())
            tryFile(names[static_cast<std::size_t>(request.index)]);
        return;
    }
    for (const std::string& name : names)
        if (tryFile(name)) return;
}

PictureResult PictureDecoder::pictureOf(ConfinedFolder::File& file, const std::string& name,
                                        const PictureLimits& limits)
{
    const SharedKey key{file.id(), limits.fitWidth, limits.fitHeight};
    if (auto it = mShared.find(key); it != mShared.end()) {
        // lock() tests and takes ownership in one step, as another thread may drop the last
        // reference at any moment. The map holds weak references, so it keeps no texture alive.
        if (TexturePtr shared = it->second.lock()) return {std::move(shared), {}};
        mShared.erase(it);
    }
    PictureResult result = readPicture(file, name, limits);
    // Failures are not remembered, so a broken file is tried again at the next request.
    if (result.ok()) {
        ++mDecodes;
        mShared[key] = result.texture;
    }
    return result;
}

} // namespace platform
