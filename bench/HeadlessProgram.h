// The application's program on the in-memory display, for the benchmarks: the screen and the
// application object, the main window shown, and a user who runs the Run Option command.
#pragma once

#include "MainUnit.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench {

class HeadlessProgram
{
public:
    HeadlessProgram() = default;
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    // Makes the main form as WinMain does, shows it and lets it take the focus.
    TMainForm& ShowMainForm()
    {
        Application->CreateForm<TMainForm>(&MainForm);
        MainForm->Show();
        Perform({});
        return *MainForm;
    }

    // The whole command as a user gives it: Alt+R, the dialog's text typed over the preset,
    // Enter for OK, Enter to dismiss the message. Returns once the main window, repainted
    // where the dialog and the message were, waits again.
    void RunCommand(const std::string& Typed)
    {
        Perform({
            [&] { FDisplay->PressKey('R', vcl::ModAlt, "r"); },
            [&] { FDisplay->Type(Typed); },
            [&] { FDisplay->PressKey(VK_RETURN, 0, "\r"); },
            [&] { FDisplay->PressKey(VK_RETURN, 0, "\r"); },
        });
    }

    // Runs the program, giving it the next move whenever it waits, until it waits again
    // after the last one.
    void Perform(const std::vector<std::function<void()>>& Moves)
    {
        std::size_t Next = 0;
        bool Idle = false;
        FDisplay->SetUser([&] {
            if (Next < Moves.size())
                Moves[Next++]();
            else
                Idle = true;
            return true;
        });
        while (!Idle) Application->HandleMessage();
        FDisplay->SetUser({});
    }

    vcl::HeadlessDisplay& Display() { return *FDisplay; }

private:
    vcl::HeadlessDisplay* FDisplay = new vcl::HeadlessDisplay;
    vcl::ProgramScope FScope{std::unique_ptr<vcl::Display>(FDisplay)};
};

} // namespace bench
