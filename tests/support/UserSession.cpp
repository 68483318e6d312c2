/*
 * Drives a program run from a queue of scripted moves. Then and Do fill the queue before Run
 * starts the program; the display calls NextMove through the callback set in the constructor,
 * which first notes a newly active window in the transcript and then makes one move. Because that
 * callback holds the session's address, a session must stay where it was made.
 */
#include "UserSession.h"

#include "forms/FormWindow.h"
#include "forms/Program.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace test {

UserSession::UserSession() : UserSession(std::make_unique<vcl::HeadlessDisplay>()) {}

// FDisplay keeps the address after Run has handed the ownership on, so that moves can still reach
// the display.
UserSession::UserSession(std::unique_ptr<vcl::HeadlessDisplay> Display)
    : FOwnedDisplay(std::move(Display)), FDisplay(FOwnedDisplay.get())
{
    FDisplay->SetUser([this] { return NextMove(); });
}

UserSession& UserSession::Then(std::function<void()> Move)
{
    FMoves.push_back(std::move(Move));
    return *this;
}

UserSession& UserSession::Do(const std::vector<std::string>& Moves)
{
    // Move is captured by value, since the list is often a temporary that is gone before the
    // program runs.
    for (const std::string& Move : Moves) Then([this, Move] { Perform(Move); });
    return *this;
}

int UserSession::Run()
{
    return vcl::RunProgram(std::move(FOwnedDisplay));
}

TForm* UserSession::ActiveForm()
{
    return Screen->ActiveForm();
}

std::optional<std::string> UserSession::MessageText(const TForm* Form)
{
    // A message box is a plain TForm; a form of a derived class gives nullopt even if it has
    // labels.
    if (!Form || typeid(*Form) != typeid(TForm)) return std::nullopt;
    for (int I = 0; I < Form->ControlCount(); ++I)
        if (auto* Label = dynamic_cast<TLabel*>(Form->Controls(I))) return Label->Caption();
    return std::nullopt;
}

TControl* UserSession::Control(const TForm* Form, const std::string& Name)
{
    return Form ? dynamic_cast<TControl*>(Form->FindComponent(Name)) : nullptr;
}

bool UserSession::NextMove()
{
    Observe();
    if (FNext == FMoves.size()) return false;
    // FNext advances before the call, so a move that makes the program wait again inside it leads
    // on to the next move, not to itself.
    FMoves[FNext++]();
    return true;
}

void UserSession::Observe()
{
    // Surfaces, unlike forms, never reuse an identity: a new box at a freed box's address is
    // still a new window.
    const TForm* Active = ActiveForm();
    if (!Active || !Active->Window() || Active->Window()->Surface == FLastSeen) return;
    // Set for the main window too, so a dialog that becomes active after it is recorded again,
    // even with the surface it had before.
    FLastSeen = Active->Window()->Surface;
    if (Active == Application->MainForm()) return;
    std::optional<std::string> Message = MessageText(Active);
    FTranscript.push_back(Message ? "box: " + *Message : std::string(Active->Caption()));
}

void UserSession::Perform(const std::string& Move)
{
    auto Starts = [&](const char* Prefix) { return Move.rfind(Prefix, 0) == 0; };
    TForm* Active = ActiveForm();
    if (Move == "Enter") return FDisplay->PressKey(VK_RETURN, 0, "\r");
    if (Move == "Esc") return FDisplay->PressKey(VK_ESCAPE, 0, "\x1b");
    if (Move == "Tab") return FDisplay->PressKey(VK_TAB, 0, "\t");
    if (Move == "Backspace") return FDisplay->PressKey(VK_BACK, 0, "\b");
    if (Move == "Shift+Tab") return FDisplay->PressKey(VK_TAB, vcl::ModShift);
    // "Alt+R" sends the key code 'R' with the text "r".
    if (Starts("Alt+") && Move.size() == 5)
        return FDisplay->PressKey(static_cast<unsigned>(Move[4]), vcl::ModAlt,
                                  std::string(1, static_cast<char>(std::tolower(Move[4]))));
    if (Starts("type ")) return FDisplay->Type(Move.substr(5));
    if (Move == "close main") return FDisplay->RequestClose(Application->MainForm()->Window()->Surface);
    // The moves above need no active form; those below do.
    ASSERT_NE(Active, nullptr) << "no window has the focus for: " << Move;
    if (Move == "close") return FDisplay->RequestClose(Active->Window()->Surface);
    if (Starts("click ")) {
        TControl* Target = Control(Active, Move.substr(6));
        if (!Target) Target = Control(Application->MainForm(), Move.substr(6));
        ASSERT_NE(Target, nullptr) << Move;
        TPoint At = Target->FormOrigin();
        vcl::SurfaceId Surface = Target->ParentForm()->Window()->Surface;
        return FDisplay->Click(Surface, At.X + Target->Width() / 2, At.Y + Target->Height() / 2);
    }
    FAIL() << "unknown move: " << Move;
}

} // namespace test
