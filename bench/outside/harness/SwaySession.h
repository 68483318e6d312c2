// A private headless sway, run by a throwaway unprivileged user when the harness runs as root
// (sway refuses root), in a runtime folder of its own in /tmp, with every
// window floating at the size its program gives it and no borders of the compositor's: the
// programs draw their own frames. Stopped when the object goes.
#pragma once

#include "Child.h"
#include "PrivateHome.h"

#include <memory>
#include <string>

namespace outside {

class SwaySession
{
public:
    // The output refreshes Hertz times a second: each frame a program commits waits for it.
    SwaySession(const PrivateHome& Home, int Hertz);
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // The compositor's socket name, for WAYLAND_DISPLAY, and the folder it is in.
    const std::string& Socket() const { return FSocket; }
    const std::string& Runtime() const { return FRuntime; }
    // The path of sway's IPC socket.
    const std::string& Ipc() const { return FIpc; }
    // The output's size in pixels.
    static constexpr int Width = 1024, Height = 768;

private:
    void AwaitSockets(const PrivateHome& Home);

    std::string FRuntime;
    std::string FSocket;
    std::string FIpc;
    std::unique_ptr<Child> FSway;
};

} // namespace outside
