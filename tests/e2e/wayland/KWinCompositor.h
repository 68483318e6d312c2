// A private headless KWin (kwin_wayland --virtual) with its own runtime folder, session bus
// and home, the virtual input on its fake input, screenshots through its ScreenShot2 D-Bus
// interface, and the program under test.
#pragma once

#include "Child.h"
#include "graphics/PixelBuffer.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {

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

    void StartProgram();
    std::string ProgramErrors() const;
    Child& Program() { return *FProgram; }
    // A line for the virtual input (VirtualInput.cpp); true once the compositor has it.
    bool Do(const std::string& Command);
    // The active window's own pixels at the output's resolution, without KWin's frame;
    // nothing when KWin gave none.
    vcl::PixelBuffer CaptureActiveWindow();

private:
    std::string FDirectory;
    std::string FRuntime;
    std::string FBus;
    std::optional<Child> FBusDaemon;
    std::optional<Child> FKWin;
    std::optional<Child> FInput;
    std::optional<Child> FProgram;
};

} // namespace e2e
