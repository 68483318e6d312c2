// The scenarios' driver for Windows: the real OptionApp.exe under Wine on a private Xvfb with
// openbox, driven through XTEST, and read through winreader (WindowReader.cpp), which runs in
// the same prefix and answers line by line.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) would break its templates.
#include <gtest/gtest.h>

#include "Child.h"
#include "Driver.h"
#include "XClient.h"
#include "XServer.h"

#include <list>
#include <optional>

namespace e2e {

// The Windows programs, as the command line gives them.
struct WinePrograms
{
    std::string App;    // OptionApp.exe
    std::string Reader; // winreader.exe
};
WinePrograms& Programs();

class WineDriver : public scenario::Driver
{
public:
    // Name names the folder of the programs' logs.
    explicit WineDriver(const std::string& Name);
    ~WineDriver() override;

    // The reader's answer to a request (WindowReader.cpp lists them); empty when it gave none.
    // It answers at once, or within its own 30 s: a late answer would be taken for the next.
    std::string Ask(const std::string& Request, int Milliseconds = 60000);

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
    std::optional<std::string> Clipboard() override;
    int WaitForExit(int Milliseconds) override { return FApp->Wait(Milliseconds); }
    std::string ProgramErrors() override;

private:
    // Wine's own window of that caption, where XTEST's keys go.
    Window XWindowOf(const std::string& Caption);
    void AwaitXFocus();

    std::string FFolder;
    XClient FX;
    std::optional<Child> FApp;
    std::optional<Child> FReader;
    std::list<Process> FOffers;
};

} // namespace e2e
