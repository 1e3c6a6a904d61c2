#include "platform/log.h"

#include <algorithm>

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
    if (mFile) std::fclose(mFile);
}

bool Log::setFile(const std::string& path)
{
    if (mFile) std::fclose(mFile);
    mFile = std::fopen(path.c_str(), "a");
    return mFile != nullptr;
}

void Log::write(LogLevel level, std::string_view text)
{
    if (mLines.size() >= kCapacity) mLines.pop_front();
    mLines.push_back({level, std::string(text)});
    if (mEcho && level >= mEchoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (mFile) {
        std::fprintf(mFile, "[%s] %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
        std::fflush(mFile);
    }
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
