#include "XServer.h"

#include "PrivateHome.h"
#include "ProcessStatus.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace e2e {
namespace {

void Stop(pid_t Pid)
{
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    for (int I = 0; I < 100; ++I) {
        if (waitpid(Pid, nullptr, WNOHANG) == Pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(Pid, SIGKILL);
    waitpid(Pid, nullptr, 0);
}

[[noreturn]] void ExecOrDie(const std::vector<std::string>& Arguments)
{
    std::vector<char*> Argv;
    for (const std::string& A : Arguments) Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    execvp(Argv[0], Argv.data());
    _exit(127);
}

void Silence()
{
    int Null = open("/dev/null", O_RDWR);
    dup2(Null, STDIN_FILENO);
    dup2(Null, STDOUT_FILENO);
    dup2(Null, STDERR_FILENO);
}

// Xvfb writes its display number once it accepts connections, then a newline in a write of
// its own, and ends when a write fails: the pipe is read up to the newline, else a reader
// that closed it after the number would end the server it waits for.
std::string ReadDisplayNumber(int Pipe)
{
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string Text;
    while (Text.find('\n') == std::string::npos) {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
            Deadline - std::chrono::steady_clock::now());
        pollfd Ready{Pipe, POLLIN, 0};
        char Chunk[16];
        if (Left.count() <= 0 || poll(&Ready, 1, static_cast<int>(Left.count())) != 1) return {};
        const ssize_t Count = read(Pipe, Chunk, sizeof Chunk);
        if (Count <= 0) return {};
        Text.append(Chunk, static_cast<std::size_t>(Count));
    }
    return Text.substr(0, Text.find('\n'));
}

} // namespace

XServer::XServer(WindowManager Manager) : FManager(Manager)
{
    PrivateHome();
    int Pipe[2];
    if (pipe(Pipe) != 0) throw std::runtime_error("pipe");
    FServer = fork();
    if (FServer == 0) {
        Silence();
        dup2(Pipe[1], 3);
        ExecOrDie(
            {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp"});
    }
    close(Pipe[1]);
    const std::string Number = ReadDisplayNumber(Pipe[0]);
    close(Pipe[0]);
    if (Number.empty()) {
        Stop(FServer);
        throw std::runtime_error("Xvfb did not start");
    }
    FName = ":" + Number;
    if (FManager != WindowManager::Without) StartWindowManager();
}

void XServer::Kill()
{
    kill(FServer, SIGKILL);
    waitpid(FServer, nullptr, 0);
    // What a server ended normally removes itself goes, unless another server has taken the
    // display number since: its lock names it.
    const std::string Number = FName.substr(1);
    const std::string Lock = "/tmp/.X" + Number + "-lock";
    long Holder = 0;
    std::ifstream(Lock) >> Holder;
    if (Holder == FServer) {
        unlink(("/tmp/.X11-unix/X" + Number).c_str());
        unlink(Lock.c_str());
    }
    FServer = -1;
}

void XServer::SignalWindowManager(int Number) const
{
    if (FWindowManager > 0) kill(FWindowManager, Number);
}

void XServer::KillWindowManager()
{
    if (FWindowManager <= 0) return;
    kill(FWindowManager, SIGKILL);
    waitpid(FWindowManager, nullptr, 0);
    FWindowManager = -1;
}

XServer::~XServer()
{
    Stop(FWindowManager);
    Stop(FBus);
    Stop(FServer);
}

void XServer::StartWindowManager()
{
    std::vector<std::string> Environment = EnvironmentOf(FManager);
    if (NeedsSessionBus(FManager)) Environment.push_back(SessionBus());
    FWindowManager = fork();
    if (FWindowManager == 0) {
        Silence();
        setenv("DISPLAY", FName.c_str(), 1);
        for (const std::string& Variable : Environment) putenv(const_cast<char*>(Variable.c_str()));
        ExecOrDie(CommandOf(FManager));
    }
    AwaitWindowManager();
}

std::string XServer::SessionBus()
{
    const std::filesystem::path Socket = PrivateHome() / ("bus" + FName.substr(1));
    if (FBus <= 0) {
        FBus = fork();
        if (FBus == 0) {
            Silence();
            ExecOrDie({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                       "--address=unix:path=" + Socket.string()});
        }
        // It listens once its socket is there.
        for (int Polls = 0; Polls < 3000 && !std::filesystem::exists(Socket); ++Polls)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "DBUS_SESSION_BUS_ADDRESS=unix:path=" + Socket.string();
}

void XServer::AwaitWindowManager()
{
    // A window manager announces itself before it handles map requests reliably (openbox
    // drops a window mapped right after), and not all publish a work area (kwin never does):
    // it is ready once it has taken a probe window into its care, which it tells by the
    // probe's WM_STATE. A probe it let pass is followed by another.
    ::Display* Connection = XOpenDisplay(FName.c_str());
    if (!Connection) throw std::runtime_error("cannot connect to " + FName);
    const Atom WmState = XInternAtom(Connection, "WM_STATE", False);
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool Managed = false;
    while (!Managed && std::chrono::steady_clock::now() < Deadline) {
        const Window Probe =
            XCreateSimpleWindow(Connection, DefaultRootWindow(Connection), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(Connection, Probe);
        for (int Polls = 0; Polls < 200 && !Managed; ++Polls) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Atom Type = None;
            int Format;
            unsigned long Count, After;
            unsigned char* Data = nullptr;
            XGetWindowProperty(Connection, Probe, WmState, 0, 2, False, WmState, &Type, &Format, &Count,
                               &After, &Data);
            if (Data) XFree(Data);
            Managed = Count > 0;
        }
        XDestroyWindow(Connection, Probe);
        XSync(Connection, False);
    }
    XCloseDisplay(Connection);
    if (!Managed) throw std::runtime_error(NameOf(FManager) + " did not start managing windows");
}

Process::Process(const std::vector<std::string>& Command, const std::string& DisplayName,
                 const std::string& Input, const std::vector<std::string>& Environment)
{
    std::string Template = (PrivateHome() / "stderr-XXXXXX").string();
    int ErrorFd = mkstemp(Template.data());
    FErrorFile = Template;
    int InputPipe[2];
    if (pipe(InputPipe) != 0) throw std::runtime_error("pipe");
    FPid = fork();
    if (FPid == 0) {
        dup2(InputPipe[0], STDIN_FILENO);
        close(InputPipe[1]);
        int Null = open("/dev/null", O_WRONLY);
        dup2(Null, STDOUT_FILENO);
        dup2(ErrorFd, STDERR_FILENO);
        setenv("DISPLAY", DisplayName.c_str(), 1);
        // Programs speak English, whose words the tests compare, unless a test names a
        // language for one (LanguagesTest.cpp).
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        setenv("LC_MESSAGES", "C.UTF-8", 1);
        for (const std::string& Variable : Environment) putenv(const_cast<char*>(Variable.c_str()));
        ExecOrDie(Command);
    }
    close(ErrorFd);
    close(InputPipe[0]);
    if (!Input.empty() && write(InputPipe[1], Input.data(), Input.size()) < 0) perror("write");
    close(InputPipe[1]);
}

Process::~Process()
{
    if (!FEnded) Wait(0);
    unlink(FErrorFile.c_str());
}

int Process::Wait(int Milliseconds)
{
    int ExitStatus = 0;
    for (int Waited = 0;; Waited += 10) {
        if (waitpid(FPid, &ExitStatus, WNOHANG) == FPid) break;
        if (Waited >= Milliseconds) {
            kill(FPid, SIGKILL);
            waitpid(FPid, &ExitStatus, 0);
            FEnded = true;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FEnded = true;
    return WIFEXITED(ExitStatus) ? WEXITSTATUS(ExitStatus) : -1;
}

long Process::ResidentKilobytes() const
{
    return StatusKilobytes(FPid, "VmRSS");
}

long Process::PeakKilobytes() const
{
    return StatusKilobytes(FPid, "VmHWM");
}

std::string Process::ErrorOutput() const
{
    std::ifstream File(FErrorFile);
    std::stringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

} // namespace e2e
