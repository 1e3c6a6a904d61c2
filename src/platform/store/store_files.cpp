#include "platform/store/store_files.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// How often a copy waiting for the folder's lock asks again.
constexpr int kLockPollMs = 10;

std::string errnoText() { return std::generic_category().message(errno); }

class Fd {
public:
    explicit Fd(int fd) : mFd(fd) {}
    ~Fd()
    {
        if (mFd >= 0) ::close(mFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return mFd; }

private:
    int mFd;
};

// The first `n` bytes of `file`, read through a descriptor that did not follow a link.
bool readHead(const fs::path& file, unsigned char* out, std::size_t n)
{
    Fd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd.get(), out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        got += static_cast<std::size_t>(r);
    }
    return true;
}

} // namespace

fs::path asideName(const fs::path& file, const char* what)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + "." + what + "-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

fs::path moveAside(const fs::path& file, std::string& error)
{
    const fs::path aside = asideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // The journal files belong to the damaged copy: a fresh database must never replay them.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, aside.string() + suffix, ec);
        if (ec) {
            error = companion.string() + ": " + ec.message();
            return {};
        }
    }
    return aside;
}

bool copyWithoutLinks(const fs::path& from, const fs::path& to, std::string& error)
{
    Fd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = from.string() + ": " + (in.get() < 0 ? errnoText() : "not a file");
        return false;
    }
    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0) {
        error = to.string() + ": " + errnoText();
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t r = ::read(in.get(), buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            error = from.string() + ": " + errnoText();
            return false;
        }
        if (r == 0) break;
        for (ssize_t done = 0; done < r;) {
            const ssize_t w = ::write(out.get(), buffer + done, static_cast<std::size_t>(r - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                error = to.string() + ": " + errnoText();
                return false;
            }
            done += w;
        }
    }
    if (::fsync(out.get()) != 0) {
        error = to.string() + ": " + errnoText();
        return false;
    }
    return true;
}

Entry entryAt(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return Entry::Missing;
    if (S_ISLNK(st.st_mode)) return Entry::Link;
    return S_ISREG(st.st_mode) ? Entry::File : Entry::Other;
}

std::uint32_t databasePageSize(const fs::path& file)
{
    // "SQLite format 3\0", then the page size as two big-endian bytes at offset 16 (1 = 65536).
    unsigned char head[18];
    if (!readHead(file, head, sizeof head) || std::memcmp(head, "SQLite format 3", 16) != 0) return 0;
    const std::uint32_t size = (std::uint32_t{head[16]} << 8) | head[17];
    return size == 1 ? 65536u : size;
}

std::uint32_t logPageSize(const fs::path& wal)
{
    // Magic 0x377f0682 or 0x377f0683, format version, then the page size, all big-endian.
    unsigned char head[12];
    if (!readHead(wal, head, sizeof head)) return 0;
    auto word = [&](int at) {
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | head[at + 3];
    };
    if ((word(0) & 0xfffffffeu) != 0x377f0682u) return 0;
    return word(8);
}

namespace {

// Opens the lock file as it is, never through a link and never waiting (a FIFO would wait for a
// writer for good). -1 with errno set when it cannot be opened.
int openLockFile(const fs::path& name)
{
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    // A lock file this user may not write (left by a run as another user) still locks.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    return fd;
}

// What a lock that is not a plain file is, for the log; empty when it is one (or is missing).
std::string wrongKind(const fs::path& name)
{
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) return "a link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    return "not a file";
}

} // namespace

FolderLock FolderLock::take(const fs::path& file, int waitMs)
{
    FolderLock lock;
    const fs::path name = file.string() + ".lock";
    // A lock of another kind locks nothing the next copy would see: it is set aside like a damaged
    // store (the entry itself is renamed, what a link points to is never touched) and a file made.
    if (const std::string kind = wrongKind(name); !kind.empty()) {
        const fs::path aside = asideName(name);
        // Looked at again just before: another copy may have set it aside and made the file.
        if (!wrongKind(name).empty() && ::rename(name.c_str(), aside.c_str()) == 0)
            lock.mSetAside = name.string() + " was " + kind + "; moved aside to " + aside.string();
    }
    int fd = openLockFile(name);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd); // not a file, and it could not be moved aside: said below
        fd = -1;
    }
    if (fd < 0) {
        const std::string kind = wrongKind(name);
        lock.mError = name.string() + ": " + (kind.empty() ? errnoText() : "is " + kind + " and cannot be moved aside");
        return lock;
    }
    lock.mFd = fd;
    for (int waited = 0;; waited += kLockPollMs) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock.mState = State::Held;
            return lock;
        }
        if (errno != EWOULDBLOCK || waited >= waitMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kLockPollMs));
    }
    lock.mState = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
    lock.mError = name.string() + (lock.mState == State::InUse ? " is held" : ": " + errnoText());
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : mFd(other.mFd), mState(other.mState), mError(std::move(other.mError)), mSetAside(std::move(other.mSetAside))
{
    other.mFd = -1;
    other.mState = State::Unavailable;
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other) {
        if (mFd >= 0) ::close(mFd);
        mFd = other.mFd;
        mState = other.mState;
        mError = std::move(other.mError);
        mSetAside = std::move(other.mSetAside);
        other.mFd = -1;
        other.mState = State::Unavailable;
    }
    return *this;
}

FolderLock::~FolderLock()
{
    if (mFd >= 0) ::close(mFd); // closing the last descriptor lets go of the flock
}

} // namespace platform
