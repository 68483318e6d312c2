// A private headless mutter (GNOME's compositor without the Shell) with its own runtime
// folder, home, session bus and PipeWire (with its session manager, which links the screen's
// stream to its reader); the user's keyboard, pointer and screen through mutter's remote
// desktop (MutterRemoteDesktop), and the program under test.
#pragma once

#include "Child.h"
#include "MutterRemoteDesktop.h"
#include "graphics/PixelBuffer.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

// The programs a session needs, all on the PATH; the tests skip without them.
bool CanRunMutter();
// Why a test is skipped without them.
constexpr const char* MutterNeeds = "needs mutter, dbus-daemon, pipewire, wireplumber and gst-launch-1.0";

// mutter alone, or GNOME Shell (mutter with the Shell's own parts: its overview, and the input
// method it runs through IBus).
enum class Desktop
{
    Mutter,
    Shell
};
inline const char* NameOf(Desktop Kind)
{
    return Kind == Desktop::Shell ? "Shell" : "Mutter";
}
inline void PrintTo(Desktop Kind, std::ostream* Out)
{
    *Out << NameOf(Kind);
}
bool CanRunShell();
constexpr const char* ShellNeeds = "needs gnome-shell beside mutter's programs";

class MutterSession
{
public:
    // The monitor is 1280 x 1024 pixels at scale 1. Settings are read from the keyfile
    // Settings (GLib's keyfile backend) when given, else from memory, mutter's defaults.
    explicit MutterSession(const std::string& Name, Desktop Kind = Desktop::Mutter,
                           const std::string& Settings = "");
    ~MutterSession();
    MutterSession(const MutterSession&) = delete;
    MutterSession& operator=(const MutterSession&) = delete;

    bool Started() const { return FInput && FInput->Started(); }
    const std::string& Directory() const { return FDirectory; }
    std::vector<std::string> Environment() const;
    MutterRemoteDesktop& Input() { return *FInput; }

    // Starts the program under test, with Variables ("NAME=value") beside the session's.
    void StartProgram(const std::vector<std::string>& Variables = {});
    Child& Program() { return *FProgram; }
    std::string ProgramErrors() const;
    // A file of the session's directory.
    std::string ReadFile(const std::string& Name) const;
    // What mutter wrote to standard error.
    std::string CompositorLog() const;
    // The whole screen as the monitor's stream shows it; empty when no frame came.
    vcl::PixelBuffer Capture();

private:
    // Waits for a file of the runtime folder; false when it did not come in time.
    bool WaitForRuntimeFile(const std::string& Name) const;
    // Asks mutter for the remote desktop until it answers.
    void ConnectInput();
    // The Shell's private system bus, for its logind proxy; false when it did not start.
    bool StartSystemBus();
    std::vector<std::string> CompositorCommand(Desktop Kind) const;

    std::string FDirectory;
    std::string FRuntime;
    std::string FBus;
    std::string FSystemBus;
    bool FSettingsInFile = false;
    std::optional<Child> FSystemBusDaemon;
    std::optional<Child> FBusDaemon;
    std::optional<Child> FPipeWire;
    std::optional<Child> FSessionManager;
    std::optional<Child> FMutter;
    std::optional<MutterRemoteDesktop> FInput;
    std::optional<Child> FProgram;
};

} // namespace e2e
