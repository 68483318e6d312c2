// A private X server (Xvfb) on a display number it picks itself, optionally with a window
// manager, both stopped when the object goes. Everything they and the programs started on
// them write goes to the test process's private home.
#pragma once

#include "WindowManagers.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

class XServer
{
public:
    explicit XServer(WindowManager Manager);
    // With openbox, or with no window manager.
    explicit XServer(bool WithWindowManager)
        : XServer(WithWindowManager ? WindowManager::Openbox : WindowManager::Without)
    {
    }
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& Name() const { return FName; }
    // Ends the server at once, as a crash would.
    void Kill();
    // Ends the window manager at once, as a crash would; and starts it again, returning once
    // it manages new windows.
    void KillWindowManager();
    // Sends the window manager a signal (SIGSTOP, SIGCONT).
    void SignalWindowManager(int Number) const;
    void StartWindowManager();

private:
    void AwaitWindowManager();
    // The private session bus, started once; "NAME=value" for the programs that use it.
    std::string SessionBus();

    WindowManager FManager;
    std::string FName;
    pid_t FServer = -1;
    pid_t FWindowManager = -1;
    pid_t FBus = -1;
    std::string FBusAddress;
};

// Starts a program with DISPLAY set, its output kept in a file; and waits for its end.
class Process
{
public:
    // Environment holds variables set for the program only, as "NAME=value".
    Process(const std::vector<std::string>& Command, const std::string& DisplayName,
            const std::string& Input = {}, const std::vector<std::string>& Environment = {});
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Pid() const { return FPid; }
    // The exit code, or -1 if it did not end within the time (then it is killed).
    int Wait(int Milliseconds);
    // Everything it wrote to standard error.
    std::string ErrorOutput() const;
    // Its resident memory now (VmRSS), in kilobytes; -1 once it has ended.
    long ResidentKilobytes() const;
    // The most it ever held resident (VmHWM), in kilobytes.
    long PeakKilobytes() const;

private:
    pid_t FPid = -1;
    std::string FErrorFile;
    bool FEnded = false;
};

} // namespace e2e
