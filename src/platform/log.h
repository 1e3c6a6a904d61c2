#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

/// The engine's log: a ring buffer that tests read line by line, echoed to stderr and, when a
/// file is set, appended to it.
class Log {
public:
    static constexpr std::size_t kCapacity = 4096;
    /// The file is kept under this size: past it, it becomes "<file>.1" (replacing the one
    /// before) and a new file begins, so a log never holds more than two of these across runs.
    static constexpr long kMaxFileBytes = 1024 * 1024;
    /// A longer line is cut here (and says how much was left out): one line never fills the file.
    static constexpr std::size_t kMaxLineBytes = 8 * 1024;

    struct Line {
        LogLevel level;
        std::string text;
    };

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void write(LogLevel level, std::string_view text);
    void debug(std::string_view text) { write(LogLevel::Debug, text); }
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

    const std::deque<Line>& lines() const { return mLines; }
    /// True when some line holds `text` (at `level`, when given).
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    std::size_t count(std::string_view text) const;
    std::size_t errorCount() const;
    void clear() { mLines.clear(); }

    void setEcho(bool echo) { mEcho = echo; }
    void setEchoLevel(LogLevel level) { mEchoLevel = level; }
    /// Appends every later line to `path`; false (with an error line here and on stderr) when
    /// it cannot be opened, or is a link or anything but a regular file, which is never written.
    bool setFile(const std::string& path);

private:
    /// `full`: rotate (or start over) whatever the file's size.
    bool openFile(bool full = false);
    bool rotate();
    void appendToFile(LogLevel level, std::string_view text);

    std::deque<Line> mLines;
    bool mEcho = true;
    LogLevel mEchoLevel = LogLevel::Info;
    std::string mPath;
    int mFd = -1;
    long mFileBytes = 0;
};

const char* logLevelName(LogLevel level);
/// `text` cut to Log::kMaxLineBytes, with what was left out said at its end.
std::string cappedLine(std::string_view text);

} // namespace platform
