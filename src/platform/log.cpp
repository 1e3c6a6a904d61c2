/*
 * Sends each line to up to three places: a bounded queue in memory, stderr and an optional file.
 * Everything passes through write(), which calls appendToFile() only while mFd is open; -1 means
 * there is no file. openFile() and rotate() keep the file within its size, and they report trouble
 * through write() itself, so mFd and mFileBytes must be right before they log.
 */
#include "platform/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/strings.h"

namespace platform {

const char* logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Log() = default;

Log::~Log()
{
    if (mFd >= 0) ::close(mFd);
}

bool Log::setFile(const std::string& path)
{
    // The old file is closed first, so a failure here leaves no file at all rather than the
    // previous one.
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
    mPath = path;
    if (openFile()) return true;
    mPath.clear();
    return false;
}

// Opens mPath to append, never through a link; a full file is rotated to "<file>.1" first, and
// when that cannot be done (".1" a folder, a read-only folder) the file starts over instead.
bool Log::openFile(bool full)
{
    // Holds why rotation failed, and by not being empty also makes the second attempt truncate.
    std::string startOver;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_NOFOLLOW makes open() fail with ELOOP when the last part of the path is a link, and
        // O_NONBLOCK keeps it from waiting on a pipe that has no reader.
        const int flags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (startOver.empty() ? 0 : O_TRUNC);
        const int fd = ::open(mPath.c_str(), flags, 0644);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            const std::string why = fd < 0 ? (errno == ELOOP ? std::string("it is a link")
                                                             : std::generic_category().message(errno))
                                           : std::string("it is not a file");
            if (fd >= 0) ::close(fd);
            // mFd is -1 here, so this line reaches the queue and the console but does not come
            // back to the file.
            error("log: not writing to " + mPath + " (" + why + "); the log goes to the console only");
            return false;
        }
        // `full` counts only on the first attempt: the file may be just under the limit while the
        // next line no longer fits.
        if (st.st_size < kMaxFileBytes && !(full && attempt == 0)) {
            // The descriptor and size are set before the warning, so the warning itself lands in
            // the restarted file.
            mFd = fd;
            mFileBytes = static_cast<long>(st.st_size);
            if (!startOver.empty())
                warning("log: cannot keep the full log as " + mPath + ".1 (" + startOver + "); this file starts over");
            return true;
        }
        ::close(fd);
        if (!rotate()) startOver = std::generic_category().message(errno);
    }
    return false;
}

bool Log::rotate()
{
    // rename() replaces "<file>.1" itself even when it is a link, never what it points to.
    return ::rename(mPath.c_str(), (mPath + ".1").c_str()) == 0;
}

void Log::appendToFile(LogLevel level, std::string_view text)
{
    std::string line = std::string("[") + logLevelName(level) + "] ";
    line.append(text);
    line += '\n';
    // At 1048570 bytes, "[info] ok" with its newline is 10 more, past 1048576, so the file is
    // rotated before the line is written.
    if (mFileBytes + static_cast<long>(line.size()) > kMaxFileBytes) {
        ::close(mFd);
        mFd = -1;
        // On failure mFd stays -1 and later lines skip the file.
        if (!openFile(true)) return;
    }
    // One write() of a whole line: lines of two copies sharing the file never interleave.
    const ssize_t wrote = ::write(mFd, line.data(), line.size());
    if (wrote > 0) mFileBytes += wrote;
}

std::string cappedLine(std::string_view text)
{
    if (text.size() <= Log::kMaxLineBytes) return std::string(text);
    // The note is added after the cut, so the result runs a little over the limit. If 10000 bytes
    // are cut at 8192, it says 1808 more bytes.
    const std::size_t cut = cutBetweenCharacters(text, Log::kMaxLineBytes);
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size() - cut) + " more bytes)";
}

void Log::write(LogLevel level, std::string_view whole)
{
    const std::string capped = whole.size() > kMaxLineBytes ? cappedLine(whole) : std::string();
    // `text` may point into `capped`, which therefore has to live until the end of the call.
    const std::string_view text = capped.empty() ? whole : std::string_view(capped);
    if (mLines.size() >= kCapacity) mLines.pop_front();
    mLines.push_back({level, std::string(text)});
    // The echo level filters stderr only; the queue and the file get lines of every level.
    if (mEcho && level >= mEchoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (mFd >= 0) appendToFile(level, text);
}

bool Log::contains(std::string_view text) const
{
    return std::any_of(mLines.begin(), mLines.end(),
                       [&](const Line& l) { return l.text.find(text) != std::string::npos; });
}

bool Log::contains(LogLevel level, std::string_view text) const
{
    return std::any_of(mLines.begin(), mLines.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

std::size_t Log::count(std::string_view text) const
{
    return static_cast<std::size_t>(std::count_if(mLines.begin(), mLines.end(), [&](const Line& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

std::size_t Log::errorCount() const
{
    return static_cast<std::size_t>(std::count_if(
        mLines.begin(), mLines.end(), [](const Line& l) { return l.level == LogLevel::Error; }));
}

} // namespace platform
