/*
 * Walks from a root folder down a relative path one name at a time and hands out descriptors, not
 * paths, for what it finds. Each step opens the next folder relative to the descriptor of the one
 * before, and the final descriptor serves both the listing and the opening of files. Files are
 * judged after they are opened, by what their own descriptor reports. Both classes own one
 * descriptor, where -1 means none, and moving passes that ownership on.
 */
#include "platform/image/confined_folder.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// New folders on the way to the plate folder: the user's own, readable by the user's apps.
constexpr mode_t kFolderMode = 0755;

// Words the errors that the open flags used here bring about: O_NOFOLLOW gives ELOOP on a link,
// O_DIRECTORY gives ENOTDIR, and opening a socket gives ENXIO. Other codes get the system's text.
std::string errnoText(int error)
{
    if (error == ELOOP) return "it is a link";
    if (error == ENOTDIR) return "it is not a folder";
    if (error == ENXIO) return "it is not a file";
    return std::generic_category().message(error);
}

// Joins seconds and nanoseconds into one number, so 2 s and 5 ns become 2000000005. A rewrite that
// keeps the size still changes the id through this time.
FileId idOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

std::optional<ConfinedFolder> ConfinedFolder::open(const std::filesystem::path& root,
                                                   const std::filesystem::path& relative, bool create,
                                                   std::string& reason)
{
    // The root is opened without O_NOFOLLOW, so it may itself be a link; links are refused only in
    // the names below it.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        reason = root.string() + ": " + errnoText(errno);
        return std::nullopt;
    }
    ConfinedFolder folder(fd);
    std::filesystem::path walked = root;
    for (const auto& part : relative) {
        const std::string name = part.string();
        // A leading "/" is skipped too, so "/a/b" is walked as "a/b" under the root.
        if (name.empty() || name == "." || name == "/") continue;
        walked /= part;
        // O_NOFOLLOW does not stop "..", which is a real folder, so it is refused by name, even in
        // "a/.." which would end inside the root.
        if (name == "..") {
            reason = walked.string() + ": climbs out of its folder";
            return std::nullopt;
        }
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = ::openat(folder.mFd, name.c_str(), flags);
        if (next < 0 && errno == ENOENT && create) {
            // EEXIST means another program made the name in between. The second open uses the same
            // flags, so a link put there is still refused.
            if (::mkdirat(folder.mFd, name.c_str(), kFolderMode) != 0 && errno != EEXIST) {
                reason = "cannot make " + walked.string() + ": " + errnoText(errno);
                return std::nullopt;
            }
            next = ::openat(folder.mFd, name.c_str(), flags);
        }
        if (next < 0) {
            // Kept before fstatat, which may overwrite errno.
            const int error = errno;
            struct stat st {};
            // O_DIRECTORY answers ENOTDIR before O_NOFOLLOW can say ELOOP: ask which it was.
            const bool link = ::fstatat(folder.mFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            reason = walked.string() + ": " + (link ? std::string("it is a link") : errnoText(error));
            return std::nullopt;
        }
        // The move assignment closes the parent's descriptor, so the walk holds one folder at a
        // time.
        folder = ConfinedFolder(next);
    }
    return folder;
}

ConfinedFolder::ConfinedFolder(ConfinedFolder&& other) noexcept : mFd(other.mFd) { other.mFd = -1; }

ConfinedFolder& ConfinedFolder::operator=(ConfinedFolder&& other) noexcept
{
    // Without this check a self-move would close the descriptor and then lose it.
    if (this != &other) {
        if (mFd >= 0) ::close(mFd);
        mFd = other.mFd;
        other.mFd = -1;
    }
    return *this;
}

ConfinedFolder::~ConfinedFolder()
{
    if (mFd >= 0) ::close(mFd);
}

std::vector<std::string> ConfinedFolder::fileNames() const
{
    std::vector<std::string> names;
    // Opening "." gives the listing a descriptor and read position of its own. closedir then
    // closes that one, while mFd stays open and a later call lists from the start again.
    const int listFd = ::openat(mFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return names;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool regular = entry->d_type == DT_REG;
        // Some file systems do not fill in the type, so those entries are asked about one by one,
        // without following links.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::fstatat(mFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting is what gives a numeric index into the list a stable
    // meaning.
    std::sort(names.begin(), names.end());
    return names;
}

ConfinedFolder::File ConfinedFolder::openFile(const std::string& name, std::string& reason) const
{
    File file;
    // A "/" would make openat pass through further folders, where O_NOFOLLOW guards just the last
    // name.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        reason = "not a file name";
        return file;
    }
    // O_NONBLOCK: a FIFO or a device swapped in after the listing must not hold up the open.
    const int fd = ::openat(mFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = errnoText(errno);
        return file;
    }
    struct stat st {};
    // Asks the descriptor, not the name, so a file swapped in after the open cannot change the
    // answer.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = "it is not a file";
        ::close(fd);
        return file;
    }
    // A second name is a hard link: the same file may live outside the folder.
    if (st.st_nlink > 1) {
        reason = "it is linked from elsewhere";
        ::close(fd);
        return file;
    }
    file.mFd = fd;
    file.mId = idOf(st);
    return file;
}

ConfinedFolder::File::File(File&& other) noexcept : mFd(other.mFd), mId(other.mId) { other.mFd = -1; }

ConfinedFolder::File& ConfinedFolder::File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (mFd >= 0) ::close(mFd);
        mFd = other.mFd;
        mId = other.mId;
        other.mFd = -1;
    }
    return *this;
}

ConfinedFolder::File::~File()
{
    if (mFd >= 0) ::close(mFd);
}

// read() may return fewer bytes than asked, so it loops until `n` are there. An interrupted call
// is repeated; an error ends the loop as the end of the file does, keeping what came so far. The
// position moves on, so the next call continues where this one stopped.
std::vector<std::uint8_t> ConfinedFolder::File::read(std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(mFd, bytes.data() + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += static_cast<std::size_t>(r);
    }
    bytes.resize(got);
    return bytes;
}

} // namespace platform
