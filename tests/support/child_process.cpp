/*
 * Runs other processes for tests: forked copies of the test itself that exchange ints with it over
 * two pipes, programs whose output is gathered, and a virtual X display. The owning objects reap
 * their child in the destructor, so none is left as a zombie. End of stream on a pipe is how the
 * parent learns that a child has ended, which is why unused pipe ends are closed on both sides of
 * a fork.
 */
#include "support/child_process.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

// A write may take only part of the data or be interrupted by a signal, so this goes on until
// everything is out. False means that the other end is gone or the descriptor is unusable.
bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Resetting to -1 makes a second call harmless: wait() closes the command pipe and the destructor
// closes it again.
void closeFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

// A stream that ends in the middle of an int also gives false, and `value` may then be partly
// overwritten, so use it only after true.
bool readReport(int fd, int& value)
{
    char* out = reinterpret_cast<char*>(&value);
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = ::read(fd, out + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void ChildChannel::report(int value)
{
    if (!writeAll(mReport, &value, sizeof value)) ::_exit(4);
}

int ChildChannel::awaitCommand()
{
    int command = -1;
    // A command of -1 cannot be told from a closed pipe, so commands need other values.
    return readReport(mCommand, command) ? command : -1;
}

ReportingChild::ReportingChild(const std::function<void(ChildChannel&)>& body)
{
    int up[2];
    int down[2];
    if (::pipe(up) != 0) throw std::runtime_error("pipe failed");
    if (::pipe(down) != 0) {
        ::close(up[0]);
        ::close(up[1]);
        throw std::runtime_error("pipe failed");
    }
    // After the fork both processes hold all four pipe ends. Each closes the two it does not use;
    // if the parent kept up[1] open, its reads would never see the end of the child's reports.
    mPid = ::fork();
    if (mPid < 0) throw std::runtime_error("fork failed");
    if (mPid == 0) {
        ::close(up[0]);
        ::close(down[1]);
        ChildChannel channel(up[1], down[0]);
        int code = 0;
        try {
            body(channel);
        } catch (...) {
            code = 5;
        }
        // No exit handlers: the parent's test framework, leak checks and files are not ours.
        ::_exit(code);
    }
    ::close(up[1]);
    ::close(down[0]);
    mReports = up[0];
    mCommands = down[1];
}

ReportingChild::~ReportingChild()
{
    // Once reaped, the pid may belong to an unrelated process, so it must not be signalled again.
    if (!mReaped && mPid > 0) {
        ::kill(mPid, SIGKILL);
        wait();
    }
    closeFd(mReports);
    closeFd(mCommands);
}

bool ReportingChild::next(int& value) { return mReports >= 0 && readReport(mReports, value); }

bool ReportingChild::waitFor(int atLeast, int& last)
{
    int value = 0;
    while (next(value)) {
        // `last` follows every report, even when the result is false. With `atLeast` 3 and reports
        // 1, 2, 5 it ends as 5.
        last = value;
        if (value >= atLeast) return true;
    }
    return false;
}

void ReportingChild::send(int command)
{
    // A child that is gone just misses the command; wait() tells how it ended.
    const auto old = std::signal(SIGPIPE, SIG_IGN);
    // Writing to a pipe without a reader raises SIGPIPE, which by default would end the test
    // process. While it is ignored the write merely fails, and that result is dropped.
    writeAll(mCommands, &command, sizeof command);
    std::signal(SIGPIPE, old);
}

int ReportingChild::killAndDrain(int last)
{
    ::kill(mPid, SIGKILL);
    // The kill closes the child's write end, so the loop stops once the pipe is empty. The child
    // is not reaped here; wait() or the destructor does that.
    int value = 0;
    while (next(value)) last = value;
    return last;
}

int ReportingChild::wait()
{
    // A child can be reaped only once, so later calls return the stored status. It is the raw
    // waitpid value, to be read with WIFEXITED and its kin. The report pipe stays open, so reports
    // still in it can be read afterwards.
    if (mReaped) return mStatus;
    while (::waitpid(mPid, &mStatus, 0) < 0 && errno == EINTR) {
    }
    mReaped = true;
    closeFd(mCommands);
    return mStatus;
}

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::vector<std::string>& environment)
{
    std::vector<std::string> envStrings = environment;
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> argvStrings;
    argvStrings.push_back(program);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into argvStrings, which must not change from here until the exec.
    for (auto& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    mPid = ::fork();
    if (mPid < 0) throw std::runtime_error("fork failed");
    if (mPid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        // putenv keeps the pointer instead of copying, and needs writable text, hence the
        // envStrings copy that lives until the exec.
        for (auto& e : envStrings) ::putenv(e.data());
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    mOutput = out[0];
}

RunningProgram::~RunningProgram()
{
    if (!mDone) {
        ::kill(mPid, SIGKILL);
        finish();
    }
}

bool RunningProgram::readSome()
{
    char buffer[4096];
    // Blocks until some output arrives, then appends one chunk of at most 4096 bytes.
    for (;;) {
        const ssize_t n = ::read(mOutput, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        mRun.output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }
}

bool RunningProgram::waitForOutput(const std::string& text)
{
    // Searches all output gathered so far, so text that came earlier or was split between two
    // chunks is found as well.
    while (mRun.output.find(text) == std::string::npos)
        if (!readSome()) return false;
    return true;
}

void RunningProgram::signal(int signal) { ::kill(mPid, signal); }

ProgramRun RunningProgram::finish()
{
    if (mDone) return mRun;
    // Reading to the end comes before waiting: a program blocked on a full pipe would never exit.
    while (readSome()) {
    }
    ::close(mOutput);
    int status = 0;
    while (::waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal keeps the exit code -1.
    if (WIFEXITED(status)) mRun.exitCode = WEXITSTATUS(status);
    mDone = true;
    return mRun;
}

bool becomeOrdinaryUser()
{
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0) return true;
    // The order matters: after setuid the process no longer has the right to change its groups or
    // gid.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment)
{
    return RunningProgram(program, args, environment).finish();
}

VirtualDisplay::VirtualDisplay(int width, int height)
{
    // Xvfb writes its display number to the descriptor given by -displayfd once it accepts
    // clients: reading it is the wait, with no guessed delay.
    int ready[2];
    if (::pipe(ready) != 0) return;
    // The child inherits this descriptor under the same number through fork and exec, so it can be
    // passed as text.
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    mPid = ::fork();
    if (mPid == 0) {
        ::close(ready[0]);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    char c = 0;
    // If the exec fails, the write end closes with the child, the read gives 0 and the name stays
    // empty. Otherwise "99" and a line break become ":99".
    while (mPid > 0) {
        const ssize_t n = ::read(ready[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        number += c;
    }
    ::close(ready[0]);
    if (!number.empty()) mName = ":" + number;
}

VirtualDisplay::~VirtualDisplay()
{
    // Without this check a pid of -1 would make kill() signal every process this one may signal.
    if (mPid <= 0) return;
    ::kill(mPid, SIGTERM);
    int status = 0;
    while (::waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace testing_support
