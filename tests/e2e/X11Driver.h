// The scenarios' driver for X11: the real program on a private X server, under the window
// manager it is given (or none), driven through XTEST and read through Xlib.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "Driver.h"
#include "WindowManagers.h"
#include "XClient.h"
#include "XServer.h"

#include <list>
#include <optional>

namespace e2e {

class X11Driver : public scenario::Driver
{
public:
    explicit X11Driver(WindowManager Manager) : FServer(Manager), FX(FServer.Name()) {}

    std::map<scenario::Ability, std::string> Cannot() const override;
    void Start() override;
    void Press(const std::string& Chord) override { FX.Key(Chord); }
    void Type(const std::string& Text) override { FX.Type(Text); }
    void Click(const std::string& Caption, TPoint At, int Button) override;
    void Close(const std::string& Caption) override;
    bool Offer(const std::string& Text, bool Primary) override;
    std::vector<scenario::TopLevel> Windows() override;
    std::string Focused() override;
    bool ShowsMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind) override;
    std::optional<std::string> Clipboard() override { return FX.SelectionText("CLIPBOARD"); }
    int WaitForExit(int Milliseconds) override { return FApp->Wait(Milliseconds); }
    std::string ProgramErrors() override { return FApp ? FApp->ErrorOutput() : std::string(); }

private:
    XServer FServer;
    XClient FX;
    std::optional<Process> FApp;
    // The other programs that offer text, for as long as the program may ask them for it.
    std::list<Process> FOffers;
};

} // namespace e2e
