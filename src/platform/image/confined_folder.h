#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Which file a descriptor read: two reads of the same unchanged file have the same id.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileId&) const = default;
};

/// A folder of files other programs write (shared storage), opened by walking from a trusted
/// folder one name at a time without following a link, so everything read through it is
/// really inside it: a link anywhere on the way, or in place of a file, is refused, and a file
/// is read only through the descriptor that was checked. Nothing here ever blocks on a FIFO
/// or a device.
class ConfinedFolder {
public:
    /// Opens `root`/`relative` (`relative` must not climb with ".."). With `create`, missing
    /// folders on the way are made. nullopt with `reason` when it cannot be opened.
    static std::optional<ConfinedFolder> open(const std::filesystem::path& root, const std::filesystem::path& relative,
                                              bool create, std::string& reason);

    ConfinedFolder(ConfinedFolder&& other) noexcept;
    ConfinedFolder& operator=(ConfinedFolder&& other) noexcept;
    ConfinedFolder(const ConfinedFolder&) = delete;
    ConfinedFolder& operator=(const ConfinedFolder&) = delete;
    ~ConfinedFolder();

    /// Names of the regular files in it (no links, folders or devices), sorted.
    std::vector<std::string> fileNames() const;

    /// An opened file of the folder: a regular file with one name, or why not.
    class File {
    public:
        File() = default;
        File(File&& other) noexcept;
        File& operator=(File&& other) noexcept;
        File(const File&) = delete;
        File& operator=(const File&) = delete;
        ~File();

        bool ok() const { return mFd >= 0; }
        const FileId& id() const { return mId; }
        /// Up to `n` bytes from the current position; fewer at the end of the file.
        std::vector<std::uint8_t> read(std::size_t n);

    private:
        friend class ConfinedFolder;
        int mFd = -1;
        FileId mId;
    };
    /// Opens `name` (one name, no "/"): never through a link, never blocking, refused (with
    /// `reason`) unless it is a regular file that no other name links to.
    File openFile(const std::string& name, std::string& reason) const;

private:
    explicit ConfinedFolder(int fd) : mFd(fd) {}
    int mFd = -1;
};

} // namespace platform
