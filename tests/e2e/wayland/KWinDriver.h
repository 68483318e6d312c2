// The scenarios' driver for KWin: the real program natively on a private headless KWin,
// driven through its fake input, read through its scripting interface and its screenshots.
#pragma once

#include "Driver.h"
#include "KWinCompositor.h"

namespace e2e {

class KWinDriver : public scenario::Driver
{
public:
    // The compositor keeps its files in a folder named after the test; its output is at scale 1.
    explicit KWinDriver(const std::string& Name) : FCompositor(Name, "1") {}

    KWinCompositor& Compositor() { return FCompositor; }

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
    // A line for the fake input; a failure when the compositor did not take it.
    void Do(const std::string& Command);

    KWinCompositor FCompositor;
};

} // namespace e2e
