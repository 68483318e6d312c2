// Runs the real program on the in-memory display with a user who acts whenever it waits,
// and keeps a transcript of the windows that user saw.
#pragma once

#include "platform/headless/HeadlessDisplay.h"
#include "vcl/Forms.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

class UserSession
{
public:
    UserSession();
    // On another in-memory display, such as one that lends the forms their pixels.
    explicit UserSession(std::unique_ptr<vcl::HeadlessDisplay> Display);

    vcl::HeadlessDisplay& Display() { return *FDisplay; }

    // The user's moves, one each time the program waits, in the order given.
    UserSession& Then(std::function<void()> Move);
    // Moves written as a user would say them: "Alt+R", "type 42", "Enter", "Esc", "Tab",
    // "Shift+Tab", "Backspace", "click OkBitBtn" (a control of the active window, else of the main window),
    // "close" (the active window's close box), "close main".
    UserSession& Do(const std::vector<std::string>& Moves);

    // Runs WinMain to its end; returns its result.
    int Run();

    // What the user saw come up, in order, other than the main window: a window's caption,
    // or "box: " and a message box's text.
    const std::vector<std::string>& Transcript() const { return FTranscript; }

    // The window with the focus now, and the text of a message box.
    static TForm* ActiveForm();
    static std::optional<std::string> MessageText(const TForm* Form);
    static TControl* Control(const TForm* Form, const std::string& Name);

private:
    void Perform(const std::string& Move);
    bool NextMove();
    void Observe();

    std::unique_ptr<vcl::HeadlessDisplay> FOwnedDisplay;
    vcl::HeadlessDisplay* FDisplay;
    std::vector<std::function<void()>> FMoves;
    std::size_t FNext = 0;
    vcl::SurfaceId FLastSeen = vcl::NoSurface;
    std::vector<std::string> FTranscript;
};

} // namespace test
