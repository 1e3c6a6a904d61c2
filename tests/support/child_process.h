#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testing_support {

/// The child's side of a ReportingChild: reports go up one int at a time, commands come down.
class ChildChannel {
public:
    ChildChannel(int reportFd, int commandFd) : mReport(reportFd), mCommand(commandFd) {}
    /// Tells the parent `value`; a child whose parent stopped listening exits with code 4.
    void report(int value);
    /// Waits for the parent's next command; -1 when the parent closed its end.
    int awaitCommand();

private:
    int mReport;
    int mCommand;
};

/// A forked copy of the test process that runs `body` and then exits without returning into
/// the test framework (exit code 0, or 5 when `body` throws). Killed and reaped, if still
/// running, when the object goes.
class ReportingChild {
public:
    explicit ReportingChild(const std::function<void(ChildChannel&)>& body);
    ~ReportingChild();
    ReportingChild(const ReportingChild&) = delete;
    ReportingChild& operator=(const ReportingChild&) = delete;

    pid_t pid() const { return mPid; }
    /// Next report; false once the child has gone and every report is read.
    bool next(int& value);
    /// Reads reports until one is at least `atLeast`; false when the child ends first.
    bool waitFor(int atLeast, int& last);
    void send(int command);
    /// SIGKILL, then reads what is left in the pipe: those writes had returned in the child.
    /// Returns the last report seen, or `last` when none came.
    int killAndDrain(int last);
    /// Waits for the child to end; its wait status.
    int wait();

private:
    pid_t mPid = -1;
    int mReports = -1;
    int mCommands = -1;
    bool mReaped = false;
    int mStatus = 0;
};

/// For a ReportingChild's body: the tests may run as root, which ignores file modes, so a test of
/// what an ordinary user meets drops to one (uid and gid 65534) first. True when this process
/// now runs as an ordinary user (at once when it already did).
bool becomeOrdinaryUser();

/// Reads one whole int from `fd`; false at end of stream.
bool readReport(int fd, int& value);

/// Result of running a program to its end.
struct ProgramRun {
    int exitCode = -1; // -1 when it did not exit normally
    std::string output; // stdout and stderr together
};

/// A program started with its output (stdout and stderr) read as it comes, so that a test can
/// act on what it says. Killed and reaped, if still running, when the object goes.
class RunningProgram {
public:
    /// `environment` adds "NAME=value" entries to the child's environment.
    RunningProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    /// Reads output until it holds `text`; false when the program ends first.
    bool waitForOutput(const std::string& text);
    void signal(int signal);
    /// Reads the rest of the output and waits for the end.
    ProgramRun finish();

private:
    bool readSome();

    pid_t mPid = -1;
    int mOutput = -1;
    ProgramRun mRun;
    bool mDone = false;
};

/// Runs `program` with `args`, its output gathered; no shell in between. `environment` adds
/// "NAME=value" entries to the child's environment.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment = {});

/// A virtual X display (Xvfb) of the given size for the life of the object, for runs that
/// need a real desktop. `available()` is false when Xvfb is not installed or did not start.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool available() const { return !mName.empty(); }
    /// ":N", for DISPLAY.
    const std::string& name() const { return mName; }

private:
    pid_t mPid = -1;
    std::string mName;
};

} // namespace testing_support
