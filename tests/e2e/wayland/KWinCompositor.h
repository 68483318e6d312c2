// A private headless KWin (kwin_wayland --virtual) with its own runtime folder, session bus
// and home, the virtual input on its fake input, screenshots through its ScreenShot2 D-Bus
// interface, and the program under test.
#pragma once

#include "Child.h"
#include "graphics/PixelBuffer.h"
#include "vcl/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A window of the program as KWin has it: its caption (without the " <2>" KWin adds to a
// repeated one) and its frame's place in the layout's coordinates, which may be fractions.
struct KWinWindow
{
    std::string Caption;
    double X = 0, Y = 0, Width = 0, Height = 0;
    bool Active = false;
};

class KWinCompositor
{
public:
    // Scale is the output's ("1.25"); the output is 1280 x 800 pixels.
    KWinCompositor(const std::string& Name, const std::string& Scale);
    ~KWinCompositor();
    KWinCompositor(const KWinCompositor&) = delete;
    KWinCompositor& operator=(const KWinCompositor&) = delete;

    bool Started() const { return FInput.has_value(); }
    const std::string& Directory() const { return FDirectory; }
    std::vector<std::string> Environment() const;

    // Starts the program under test, with Variables ("NAME=value") beside the compositor's.
    void StartProgram(const std::vector<std::string>& Variables = {});
    std::string ProgramErrors() const;
    Child& Program() { return *FProgram; }
    // A line for the virtual input (VirtualInput.cpp); true once the compositor has it.
    bool Do(const std::string& Command);
    // The active window's own pixels at the output's resolution, without KWin's frame;
    // nothing when KWin gave none.
    vcl::PixelBuffer CaptureActiveWindow();
    // The program's windows that KWin manages, from its scripting interface.
    std::vector<KWinWindow> Windows();
    std::optional<KWinWindow> FindWindow(const std::string& Caption);
    // Asks the window so captioned to close, as its close box does; false when there is none.
    bool CloseWindow(const std::string& Caption);
    // Puts the window so captioned with its frame's corner at (X, Y); false when there is none.
    bool MoveWindow(const std::string& Caption, int X, int Y);
    // Runs a command of the session (wl-copy) to its end; its exit code.
    int Run(const std::vector<std::string>& Command);
    // A file of the compositor's folder.
    std::string ReadFile(const std::string& Name) const;

private:
    // Runs a KWin script whose Body prints its answers with print(Mark + ...), and gives the
    // lines so printed without the mark; nothing when KWin did not run it.
    std::optional<std::vector<std::string>> RunScript(const std::string& Body);
    // What the script of that mark printed, once its last line has come.
    std::optional<std::vector<std::string>> PrintedBy(const std::string& Mark) const;
    // Runs Statement, a script's, on the program's window so captioned, named W there.
    bool ActOn(const std::string& Caption, const std::string& Statement);

    std::string FDirectory;
    std::string FRuntime;
    std::string FBus;
    std::optional<Child> FBusDaemon;
    std::optional<Child> FKWin;
    std::optional<Child> FInput;
    std::optional<Child> FProgram;
    int FScripts = 0;
};

} // namespace e2e
