#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/image/confined_folder.h"
#include "platform/image/picture_loader.h"

namespace platform {

/// A picture wanted from a folder of shared storage.
struct PictureRequest {
    std::filesystem::path root;   // the trusted folder it lies in (the data folder)
    std::filesystem::path folder; // the folder, relative to `root`
    bool createFolder = false;
    /// -1: the first file (by name) that is a usable picture; n >= 0: file n, if a picture.
    int index = -1;
    PictureLimits limits;
};

/// What came of a request. Written by the decoding thread; read only once done().
struct PictureOutcome {
    static constexpr std::size_t kReportedSkips = 5; // the rest are only counted

    TexturePtr texture;
    std::string file;        // the name of the file the picture came from
    std::string folderError; // the folder itself could not be opened
    std::vector<std::pair<std::string, std::string>> skipped; // name, why: the first few
    std::size_t skippedCount = 0;
};

class PendingPicture {
public:
    bool done() const { return mDone.load(std::memory_order_acquire); }
    const PictureOutcome& outcome() const { return mOutcome; }

private:
    friend class PictureDecoder;
    PictureOutcome mOutcome;
    std::atomic<bool> mDone{false};
};

/// Reads and decodes shared-storage pictures off the main loop, one request after another on
/// one thread of its own (made at the first request), so a large picture or a folder of
/// thousands of files never holds up a frame. A file already decoded for the same size and
/// still in use is not decoded again: both plate loaders of a garage share one picture.
class PictureDecoder {
public:
    PictureDecoder() = default;
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    std::shared_ptr<const PendingPicture> request(PictureRequest request);
    /// Waits until every request made so far is done (tests, and tools that need the picture).
    void waitIdle();
    /// Stops taking requests until resume(), so a test can hold a picture back for some frames.
    void pause();
    void resume();
    /// Pictures decoded so far (not counting those shared).
    std::size_t decodes() const { return mDecodes.load(); }

private:
    struct Job {
        PictureRequest request;
        std::shared_ptr<PendingPicture> pending;
    };
    struct SharedKey {
        FileId id;
        int fitWidth;
        int fitHeight;
        bool operator<(const SharedKey& o) const;
    };

    void run();
    void serve(const PictureRequest& request, PictureOutcome& out);
    PictureResult pictureOf(ConfinedFolder::File& file, const std::string& name, const PictureLimits& limits);

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<Job> mQueue;
    bool mBusy = false;
    bool mPaused = false;
    bool mStop = false;
    std::atomic<std::size_t> mDecodes{0};
    std::map<SharedKey, std::weak_ptr<Texture>> mShared; // the decoding thread's alone
    std::thread mThread;
};

} // namespace platform
