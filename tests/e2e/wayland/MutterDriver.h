// The scenarios' driver for GNOME's compositor: the real program natively on a private
// headless mutter, driven through mutter's remote desktop, read from the monitor's stream:
// the program's windows found there by the frames it draws.
#pragma once

#include "Driver.h"
#include "MutterSession.h"
#include "ScreenWindows.h"

namespace e2e {

class MutterDriver : public scenario::Driver
{
public:
    explicit MutterDriver(const std::string& Name, Desktop Kind = Desktop::Mutter,
                          const std::string& Settings = "")
        : FKind(Kind), FCompositor(Name, Kind, Settings)
    {
    }

    MutterSession& Compositor() { return FCompositor; }
    // The program's windows on the screen now.
    std::vector<ScreenWindow> OnScreen();

    std::map<scenario::Ability, std::string> Cannot() const override;
    // Under the Shell, the overview is left once the main window is up.
    void Start() override;
    void Press(const std::string& Chord) override;
    void Type(const std::string& Text) override;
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
    std::optional<ScreenWindow> Find(const std::string& Caption);
    // A press and release of the left button (or another) at a point of the screen.
    void ClickAt(TPoint At, int Button);
    void Key(std::uint32_t Keysym, bool Pressed);
    bool LeaveTheOverview();

    Desktop FKind;
    MutterSession FCompositor;
};

} // namespace e2e
