/*
 * Reads and replaces small files without following a link at the file or its immediate folder, and
 * keeps the folders they live in usable. Writing goes through a ".tmp" neighbour that is synced
 * and then renamed over the target, with the folder held open so that creation, cleanup and rename
 * address the same directory. Reading checks type and size on the open descriptor before
 * allocating. Failures come back as a return value plus a text built from errno, so that text must
 * be made before another system call.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/store/store_files.h"

namespace platform {

namespace {

std::string reason(const char* what, const std::filesystem::path& p)
{
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

/// Closes a descriptor when it goes out of scope.
struct Fd {
    // A negative value means nothing is open, so a failed open() can be stored here directly.
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
};

// Shared by the writer and clearTemporaries(): "save.dat" is written as "save.dat.tmp", and the
// sweep finds leftovers by the same ending.
constexpr const char* kTemporary = ".tmp";

// The folder a file lives in, opened without following a link in its place.
int openFolderOf(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes `name` in the folder `dir`, whatever it is; a folder with everything in it (links
// inside are removed, never followed).
void removeEntry(int dir, const std::filesystem::path& folder, const std::string& name)
{
    // With flags 0, unlinkat() removes a file or the link itself but fails on a folder, which then
    // goes to remove_all(). An entry that is already missing counts as removed.
    if (::unlinkat(dir, name.c_str(), 0) == 0 || errno == ENOENT) return;
    std::error_code ec;
    std::filesystem::remove_all(folder / name, ec);
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // One write() may take only part of the data: if 4096 of 10000 bytes go out, the next turn
        // offers the remaining 5904. An interrupted call is repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero progress is treated as failure too, otherwise the loop could spin for ever.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    Fd dir{openFolderOf(path)};
    if (dir.fd < 0) {
        error = reason("cannot open the folder", folder);
        return false;
    }
    const std::string name = path.filename().string();
    const std::string temp = name + kTemporary;
    removeEntry(dir.fd, folder, temp); // a stale temporary (a link, a folder) goes first
    // O_EXCL makes creation fail if anything has taken the name since the removal above, so
    // existing content is never opened or truncated.
    Fd out{::openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (out.fd < 0) {
        error = reason("cannot create", folder / temp);
        return false;
    }
    // The data must be on disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete contents.
    if (!writeAll(out.fd, bytes) || ::fsync(out.fd) != 0) {
        // The message is built before unlinkat(), which could overwrite errno.
        error = reason("cannot write", folder / temp);
        ::unlinkat(dir.fd, temp.c_str(), 0);
        return false;
    }
    // rename() replaces a link at `path` itself rather than writing through it.
    if (::renameat(dir.fd, temp.c_str(), dir.fd, name.c_str()) != 0) {
        error = reason("cannot rename into", path);
        ::unlinkat(dir.fd, temp.c_str(), 0);
        return false;
    }
    // The rename is durable once the folder's entry is on disk.
    ::fsync(dir.fd);
    return true;
}

std::optional<std::vector<std::uint8_t>> readSmallFile(const std::filesystem::path& path, std::size_t maxBytes,
                                                       std::string& error)
{
    Fd dir{openFolderOf(path)};
    // When the folder could not be opened, openat() is skipped and errno still holds the folder's
    // error for the message below.
    Fd in{dir.fd < 0 ? -1 : ::openat(dir.fd, path.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (in.fd < 0) {
        error = reason("cannot open", path);
        return std::nullopt;
    }
    struct stat st {};
    // fstat() looks at the descriptor already open, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path.string() + " is not a regular file";
        return std::nullopt;
    }
    // A file of exactly maxBytes is accepted.
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    // The size is fixed here: bytes appended to the file after fstat() are not read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(in.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = reason("cannot read", path);
            return std::nullopt;
        }
        if (n == 0) break; // shrank while reading: keep what is there, the checks decide
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

bool ensureOwnFolder(const std::filesystem::path& folder, std::string& note, std::string& error)
{
    const Entry entry = entryAt(folder);
    struct stat st {};
    // lstat() does not follow links, so a link to a folder does not pass as a folder.
    const bool isFolder = entry == Entry::Other && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (entry != Entry::Missing && !isFolder) {
        const std::filesystem::path aside = asideName(folder);
        if (::rename(folder.c_str(), aside.c_str()) != 0) {
            error = reason("cannot move aside", folder);
            return false;
        }
        note = folder.string() + (entry == Entry::Link ? " was a link" : " was not a folder") + "; moved aside to " +
               aside.string();
    }
    // EEXIST is the normal result when the folder was already there. Parent folders are not made,
    // so a missing parent is an error.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = reason("cannot make", folder);
        return false;
    }
    return true;
}

int clearTemporaries(const std::filesystem::path& folder)
{
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    // A folder that is missing or cannot be opened has nothing to clear and is not reported as an
    // error.
    if (dir.fd < 0) return 0;
    // Names are collected first and removed after the walk, so the directory does not change under
    // the iterator.
    std::vector<std::string> stale;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(kTemporary)) stale.push_back(name);
    }
    for (const std::string& name : stale) removeEntry(dir.fd, folder, name);
    return static_cast<int>(stale.size());
}

} // namespace platform
