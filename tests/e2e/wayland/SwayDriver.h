// The scenarios' driver for Wayland: the real program natively on a private headless sway,
// driven through the virtual keyboard and pointer, read through sway's tree and grim.
#pragma once

#include "Driver.h"
#include "SwaySession.h"
#include "platform/Display.h"

namespace e2e {

// How the program describes each of its windows to the frame painter: the main window is a
// sizeable one with every box, the dialog and the box are fixed dialogs, the dialog without
// a close box.
vcl::SurfaceSpec LookOf(const std::string& Caption);

class SwayDriver : public scenario::Driver
{
public:
    // The compositor keeps its files in a folder named after the test; its output is at Scale.
    explicit SwayDriver(const std::string& Name, int Scale = 1) : FCompositor(Name, Scale) {}

    SwaySession& Compositor() { return FCompositor; }

    std::map<scenario::Ability, std::string> Cannot() const override;
    void Start() override { FCompositor.StartProgram(); }
    void Press(const std::string& Chord) override { Do("key " + Chord); }
    void Type(const std::string& Text) override { Do("type " + Text); }
    void Click(const std::string& Caption, TPoint At, int Button) override;
    void Close(const std::string& Caption) override;
    bool Offer(const std::string& Text, bool Primary) override;
    std::vector<scenario::TopLevel> Windows() override;
    std::string Focused() override;
    bool ShowsMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind) override;
    std::optional<std::string> Clipboard() override;
    int WaitForExit(int Milliseconds) override { return FCompositor.Program().Wait(Milliseconds); }
    std::string ProgramErrors() override { return FCompositor.ProgramErrors(); }

private:
    // A line for the virtual input; a failure when the compositor did not take it.
    void Do(const std::string& Command);

    SwaySession FCompositor;
};

} // namespace e2e
