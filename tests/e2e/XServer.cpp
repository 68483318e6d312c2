#include "XServer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

} // namespace

XServer::XServer(bool WithWindowManager)
{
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
    // Xvfb writes its display number once it accepts connections.
    pollfd Ready{Pipe[0], POLLIN, 0};
    char Number[16] = {};
    if (poll(&Ready, 1, 10000) != 1 || read(Pipe[0], Number, sizeof Number - 1) <= 0) {
        close(Pipe[0]);
        Stop(FServer);
        throw std::runtime_error("Xvfb did not start");
    }
    close(Pipe[0]);
    FName = ":" + std::to_string(std::atoi(Number));
    if (WithWindowManager) StartWindowManager();
}

void XServer::Kill()
{
    kill(FServer, SIGKILL);
    waitpid(FServer, nullptr, 0);
    FServer = -1;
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
    Stop(FServer);
}

void XServer::StartWindowManager()
{
    // The window manager has taken the screen and manages new windows once it has published
    // the work area, which openbox does at the end of its start-up; its check window comes
    // earlier, before it handles map requests reliably. One that was killed left its work
    // area behind, which goes first.
    ::Display* Connection = XOpenDisplay(FName.c_str());
    if (!Connection) throw std::runtime_error("cannot connect to " + FName);
    Atom Check = XInternAtom(Connection, "_NET_WORKAREA", False);
    XDeleteProperty(Connection, DefaultRootWindow(Connection), Check);
    XSync(Connection, False);
    FWindowManager = fork();
    if (FWindowManager == 0) {
        close(ConnectionNumber(Connection));
        Silence();
        setenv("DISPLAY", FName.c_str(), 1);
        ExecOrDie({"openbox"});
    }
    for (int I = 0; I < 500; ++I) {
        Atom Type;
        int Format;
        unsigned long Count, After;
        unsigned char* Data = nullptr;
        XGetWindowProperty(Connection, DefaultRootWindow(Connection), Check, 0, 1, False, AnyPropertyType,
                           &Type, &Format, &Count, &After, &Data);
        if (Data) XFree(Data);
        if (Count > 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(Connection);
}

Process::Process(const std::vector<std::string>& Command, const std::string& DisplayName,
                 const std::string& Input, const std::vector<std::string>& Environment)
{
    char Template[] = "/tmp/e2e-stderr-XXXXXX";
    int ErrorFd = mkstemp(Template);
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
    std::ifstream StatusFile("/proc/" + std::to_string(FPid) + "/status");
    for (std::string Line; std::getline(StatusFile, Line);)
        if (Line.rfind("VmRSS:", 0) == 0) return std::atol(Line.c_str() + 6);
    return -1;
}

std::string Process::ErrorOutput() const
{
    std::ifstream File(FErrorFile);
    std::stringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

} // namespace e2e
