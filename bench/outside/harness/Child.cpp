/*
 * Forks and execs one program, follows it through a pidfd so that its end can be polled for with a
 * time limit, and reads its memory from /proc. Wait is the one place that reaps the process: it
 * fills in the exit code and peak memory and sets FEnded, which later Wait calls and the
 * destructor check first. Ask and ReadLine share FAnswered, which keeps bytes read beyond the line
 * being returned.
 */
#include "Child.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace outside {
namespace {

// Runs in the forked process and never returns: either exec replaces the process image or it
// exits, so no harness code goes on running twice.
[[noreturn]] void BecomeProgram(const std::vector<std::string>& Command,
                                const std::vector<std::string>& Settings, const std::string& LogFile,
                                int PassedFd, int Input, int Output)
{
    for (const std::string& Setting : Settings) {
        // putenv keeps the pointer instead of copying the text, so the strings in Settings have to
        // stay alive until the exec.
        if (Setting.find('=') == std::string::npos)
            unsetenv(Setting.c_str());
        else
            putenv(const_cast<char*>(Setting.c_str()));
    }
    int Null = open("/dev/null", O_RDWR);
    int Log = open(LogFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // The pipe ends are close-on-exec, but the copies dup2 makes are not, so the program keeps
    // only descriptors 0 and 1 of them.
    dup2(Input < 0 ? Null : Input, STDIN_FILENO);
    dup2(Output >= 0 ? Output : Log < 0 ? Null : Log, STDOUT_FILENO);
    dup2(Log < 0 ? Null : Log, STDERR_FILENO);
    // Done after the standard streams, because Null or Log may itself have been given descriptor
    // 3, which this replaces.
    if (PassedFd >= 0) dup2(PassedFd, 3);
    std::vector<char*> Argv;
    for (const std::string& Word : Command) Argv.push_back(const_cast<char*>(Word.c_str()));
    Argv.push_back(nullptr);
    execvp(Argv[0], Argv.data());
    // _exit skips the exit handlers and stream buffers inherited from the harness. Wait then
    // reports a failed exec as exit code 127.
    _exit(127);
}

} // namespace

Child::Child(const std::vector<std::string>& Command, const std::vector<std::string>& Settings,
             const std::string& LogFile, int PassedFd, bool Talk)
{
    if (Command.empty()) throw std::invalid_argument("no command to start");
    int In[2] = {-1, -1}, Out[2] = {-1, -1};
    if (Talk && (pipe2(In, O_CLOEXEC) != 0 || pipe2(Out, O_CLOEXEC) != 0))
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    FPid = fork();
    if (FPid < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (FPid == 0) BecomeProgram(Command, Settings, LogFile, PassedFd, In[0], Out[1]);
    if (Talk) {
        // While the harness held the program's write end open, ReadLine could not see end of file
        // when the program ends.
        close(In[0]);
        close(Out[1]);
        FInput = In[1];
        FOutput = Out[0];
    }
    FPidFd = static_cast<int>(syscall(SYS_pidfd_open, FPid, 0));
    if (FPidFd < 0) throw std::runtime_error("pidfd_open: " + std::string(std::strerror(errno)));
}

Child::~Child()
{
    if (!FEnded) {
        kill(FPid, SIGTERM);
        if (!Wait(MillisecondsFromNow(2000))) {
            kill(FPid, SIGKILL);
            Wait(MillisecondsFromNow(10000));
        }
    }
    close(FPidFd);
    if (FInput >= 0) close(FInput);
    if (FOutput >= 0) close(FOutput);
}

std::optional<std::string> Child::Ask(const std::string& Line, TimePoint Deadline)
{
    const std::string Sent = Line + "\n";
    if (write(FInput, Sent.data(), Sent.size()) != static_cast<ssize_t>(Sent.size())) return std::nullopt;
    return ReadLine(Deadline);
}

std::optional<std::string> Child::ReadLine(TimePoint Deadline)
{
    for (;;) {
        // The buffer is searched before polling: if one read brings "a\nb\n", this call returns
        // "a" and the next returns "b" without waiting.
        if (size_t End = FAnswered.find('\n'); End != std::string::npos) {
            std::string Answer = FAnswered.substr(0, End);
            FAnswered.erase(0, End + 1);
            return Answer;
        }
        int Left = static_cast<int>(MillisecondsBetween(Clock::now(), Deadline));
        pollfd Readable{FOutput, POLLIN, 0};
        // A negative timeout would make poll wait for ever, so a passed deadline is caught first.
        if (Left <= 0 || poll(&Readable, 1, Left) != 1) return std::nullopt;
        char Chunk[256];
        ssize_t Count = read(FOutput, Chunk, sizeof Chunk);
        if (Count <= 0) return std::nullopt;
        FAnswered.append(Chunk, static_cast<size_t>(Count));
    }
}

long Child::StatusKilobytes(const std::string& Field) const
{
    std::ifstream Status("/proc/" + std::to_string(FPid) + "/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind(Field, 0) == 0) return std::strtol(Line.c_str() + Field.size(), nullptr, 10);
    return 0;
}

long Child::PeakResidentKilobytes() const
{
    return StatusKilobytes("VmHWM:");
}

long Child::ResidentKilobytes() const
{
    return StatusKilobytes("VmRSS:");
}

std::optional<int> Child::Wait(TimePoint Deadline)
{
    if (FEnded) return FExitCode;
    for (;;) {
        // Clamped to 0, a passed deadline still polls once and so notices a program that has
        // already ended.
        int Left = static_cast<int>(std::max(0.0, MillisecondsBetween(Clock::now(), Deadline)));
        pollfd Ended{FPidFd, POLLIN, 0};
        int Ready = poll(&Ended, 1, Left);
        if (Ready < 0 && errno == EINTR) continue;
        if (Ready <= 0) return std::nullopt;
        int Status = 0;
        rusage Usage{};
        if (wait4(FPid, &Status, 0, &Usage) != FPid) return std::nullopt;
        FEnded = true;
        FMaxResident = Usage.ru_maxrss;
        // Death by a signal is reported as shells do it: SIGKILL, signal 9, gives 137.
        FExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
        return FExitCode;
    }
}

} // namespace outside
