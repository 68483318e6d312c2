// A user's keyboard and pointer on mutter, and its screen, through mutter's own D-Bus
// interfaces: a RemoteDesktop session with a ScreenCast session of the monitor tied to it.
// The stream's frames come over PipeWire; the pointer moves in the stream's coordinates.
#pragma once

#include <cstdint>
#include <string>

struct sd_bus;

namespace e2e {

class MutterRemoteDesktop
{
public:
    // Starts both sessions on the session bus at Address, recording the monitor Connector;
    // Started() says whether mutter took them and named the stream's PipeWire node.
    MutterRemoteDesktop(const std::string& Address, const std::string& Connector);
    ~MutterRemoteDesktop();
    MutterRemoteDesktop(const MutterRemoteDesktop&) = delete;
    MutterRemoteDesktop& operator=(const MutterRemoteDesktop&) = delete;

    bool Started() const { return FNode != 0; }
    // The PipeWire node of the monitor's stream.
    std::uint32_t Node() const { return FNode; }

    // Each true once mutter took it.
    bool Key(std::uint32_t Keysym, bool Pressed);
    bool MoveTo(double X, double Y);
    // Button as the kernel numbers it (BTN_LEFT is 0x110).
    bool Button(int Code, bool Pressed);

private:
    bool CreateSessions(const std::string& Connector);
    void WaitForNode();

    sd_bus* FBus = nullptr;
    std::string FRemoteSession;
    std::string FStream;
    std::uint32_t FNode = 0;
};

} // namespace e2e
