/*
 * Starts a program by fork and exec in a process group of its own, then talks to it, waits for it
 * or kills it. With Talk, Ask writes a line to the child's input pipe and ReadLine gathers the
 * answer in FBuffered, which keeps whatever arrived beyond that line for the next call. Wait and
 * Kill share FEnded, set once the child is reaped, so that its pid is not signalled or waited for
 * afterwards.
 */
#include "Child.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto PollInterval = std::chrono::milliseconds(20);

[[noreturn]] void Exec(const std::vector<std::string>& Command, const std::vector<std::string>& Environment)
{
    std::vector<char*> Argv, Envp;
    for (const std::string& A : Command) Argv.push_back(const_cast<char*>(A.c_str()));
    for (const std::string& E : Environment) Envp.push_back(const_cast<char*>(E.c_str()));
    Argv.push_back(nullptr);
    Envp.push_back(nullptr);
    // The PATH searched is that of the calling process, not the one in Environment. The call
    // returns only on failure, and _exit then skips the exit handlers and stdio buffers copied
    // from the parent.
    execvpe(Argv[0], Argv.data(), Envp.data());
    _exit(127);
}

} // namespace

Child::Child(const std::vector<std::string>& Command, const std::vector<std::string>& Environment,
             const std::string& ErrorFile, bool Talk)
{
    int In[2] = {-1, -1}, Out[2] = {-1, -1};
    // Close-on-exec drops the original pipe ends in the new program, while the copies made by dup2
    // stay open.
    if (Talk && (pipe2(In, O_CLOEXEC) != 0 || pipe2(Out, O_CLOEXEC) != 0)) throw std::runtime_error("pipe");
    FPid = fork();
    if (FPid == 0) {
        const int Null = open("/dev/null", O_RDWR);
        const int Errors = open(ErrorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(Talk ? In[0] : Null, STDIN_FILENO);
        dup2(Talk ? Out[1] : Null, STDOUT_FILENO);
        dup2(Errors, STDERR_FILENO);
        setpgid(0, 0);
        Exec(Command, Environment);
    }
    if (Talk) {
        // The parent must give up the child's ends, or reading would not see end of file when the
        // child goes.
        close(In[0]);
        close(Out[1]);
        FInput = In[1];
        FOutput = Out[0];
    }
}

Child::~Child()
{
    Kill();
    if (FInput >= 0) close(FInput);
    if (FOutput >= 0) close(FOutput);
}

std::optional<std::string> Child::ReadLine(int Milliseconds)
{
    const auto Deadline = Clock::now() + std::chrono::milliseconds(Milliseconds);
    for (;;) {
        if (const std::size_t End = FBuffered.find('\n'); End != std::string::npos) {
            std::string Line = FBuffered.substr(0, End);
            FBuffered.erase(0, End + 1);
            return Line;
        }
        // Worked out anew each round, so output trickling in without a newline cannot stretch the
        // time limit.
        const auto Left =
            std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now()).count();
        pollfd Ready{FOutput, POLLIN, 0};
        if (Left <= 0 || poll(&Ready, 1, static_cast<int>(Left)) != 1) return std::nullopt;
        char Piece[256];
        const ssize_t Got = read(FOutput, Piece, sizeof Piece);
        if (Got <= 0) return std::nullopt;
        FBuffered.append(Piece, static_cast<std::size_t>(Got));
    }
}

std::optional<std::string> Child::Ask(const std::string& Line, int Milliseconds)
{
    const std::string Sent = Line + "\n";
    if (write(FInput, Sent.data(), Sent.size()) != static_cast<ssize_t>(Sent.size())) return std::nullopt;
    return ReadLine(Milliseconds);
}

int Child::Wait(int Milliseconds)
{
    const auto Deadline = Clock::now() + std::chrono::milliseconds(Milliseconds);
    while (!FEnded) {
        int Status = 0;
        if (waitpid(FPid, &Status, WNOHANG) == FPid) {
            FEnded = true;
            // A death by signal follows the shell's convention: SIGKILL, 9, gives 137.
            return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
        }
        if (Clock::now() > Deadline) return -1;
        std::this_thread::sleep_for(PollInterval);
    }
    return -1;
}

void Child::Kill()
{
    if (FEnded || FPid <= 0) return;
    // The negative pid addresses the whole group, so the child's own children in it die too.
    kill(-FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    FEnded = true;
}

} // namespace e2e
