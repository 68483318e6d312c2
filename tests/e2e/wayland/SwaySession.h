// A private headless sway, run by an unprivileged user when the tests run as root (sway
// refuses root), with a virtual keyboard and pointer on its seat and the program under test.
#pragma once

#include "Child.h"
#include "graphics/PixelBuffer.h"
#include "vcl/Types.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// True when the program is on the PATH: the tests need sway's tools and skip without them.
bool OnPath(const std::string& Program);

// The variables the program under test runs with, beside Base: the sanitizer's leak checker
// told (in a file of Directory) to pass over fontconfig's.
std::vector<std::string> ProgramEnvironment(std::vector<std::string> Base, const std::string& Directory);

// The variables of a client of a private compositor session: its home, runtime folder,
// Wayland socket and (when not empty) session bus; the sanitizers' settings pass through.
std::vector<std::string> SessionEnvironment(const std::string& Home, const std::string& Runtime,
                                            const std::string& Socket, const std::string& Bus);

// A whole file's bytes; empty when it cannot be read.
std::string Slurp(const std::string& Path);

struct SwayWindow
{
    std::string Title;
    TRect Rect; // in the layout's coordinates
    bool Focused = false;
    // Framed by the program: sway first offers its own frames, until the window floats.
    bool OwnFrame = false;
};

class SwaySession
{
public:
    // Scale is the output's; the output is 1024 x 768 pixels.
    explicit SwaySession(const std::string& Name, int Scale = 1);
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    bool Started() const { return FInput.has_value(); }
    // The variables a client of this compositor runs with.
    std::vector<std::string> Environment() const;
    const std::string& Directory() const { return FDirectory; }
    // A file of the session's directory.
    std::string ReadFile(const std::string& Name) const;

    // Starts the program under test, with Variables ("NAME=value") beside the session's.
    void StartProgram(const std::vector<std::string>& Variables = {});
    Child& Program() { return *FProgram; }
    std::string ProgramErrors() const;

    // A line for the virtual input (VirtualInput.cpp); true once the compositor has it.
    bool Do(const std::string& Command);
    // The window of that title, once it is there in its own frame (and focused, when asked);
    // nothing after a generous time.
    std::optional<SwayWindow> WaitForWindow(const std::string& Title, bool Focused = true);
    // True once no window of that title is left.
    bool WaitForNoWindow(const std::string& Title);
    std::optional<SwayWindow> FindWindow(const std::string& Title);
    // The program's windows, shown or on their way.
    std::vector<SwayWindow> Windows();
    // The screen's pixels of R (layout coordinates), through grim.
    vcl::PixelBuffer Capture(const TRect& R);
    // Runs a command of the session (wl-copy, swaymsg) to its end; its exit code.
    int Run(const std::vector<std::string>& Command);
    void KillCompositor();

private:
    std::string FDirectory;
    std::string FRuntime;
    std::string FSocket;
    int FScale;
    std::optional<Child> FSway;
    std::optional<Child> FInput;
    std::optional<Child> FProgram;
};

} // namespace e2e
