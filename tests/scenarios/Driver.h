// What a scenario needs of a display: start the program, act as the user's keyboard and
// pointer would, and look at what the screen shows. One driver a display implements it; each
// says what it cannot do, and the scenarios that need that are skipped on it with the reason.
#pragma once

#include "forms/MessageBox.h"
#include "vcl/Types.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

// The moves and looks a display may be unable to give.
enum class Ability
{
    Click,          // a click on a point of a window's client area
    MiddleClick,    // the middle button
    OfferClipboard, // another program puts text on the clipboard
    OfferPrimary,   // another program selects text (the primary selection)
    ReadClipboard,  // the clipboard's text, read by another program
    ReadEnabled,    // whether a window takes input
};

// A top-level window of the program that is shown.
struct TopLevel
{
    std::string Caption;
    TSize Client; // the client area, without the frame
    bool Enabled = true;
};

class Driver
{
public:
    virtual ~Driver() = default;

    // What this display cannot do, each with the reason.
    virtual std::map<Ability, std::string> Cannot() const = 0;

    // Starts the program in a private home, on this display.
    virtual void Start() = 0;

    // Keys as X names them, as chords: "alt+r", "Return", "Escape", "Tab", "space", "ctrl+v".
    virtual void Press(const std::string& Chord) = 0;
    virtual void Type(const std::string& Text) = 0;
    // A click of Button (1 left, 2 middle) at At, in the client area of the window so captioned.
    virtual void Click(const std::string& Caption, TPoint At, int Button) = 0;
    // What the window manager's close box, or Alt+F4, sends.
    virtual void Close(const std::string& Caption) = 0;
    // Another program offers Text, on the clipboard or as the primary selection; true once a
    // third program reads it back.
    virtual bool Offer(const std::string& Text, bool Primary) = 0;

    virtual std::vector<TopLevel> Windows() = 0;
    // The caption of the window that has the keyboard focus (and, with a window manager, is
    // its active one); empty when none of the program's has.
    virtual std::string Focused() = 0;
    // True once the message box so captioned shows Text, drawn as this display draws a box of
    // that kind; false when it does not within a generous time.
    virtual bool ShowsMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind) = 0;
    virtual std::optional<std::string> Clipboard() = 0;
    // The program's exit code, or -1 when it did not end within the time.
    virtual int WaitForExit(int Milliseconds) = 0;
    // What the program wrote to standard error, for the messages of a failed step.
    virtual std::string ProgramErrors() = 0;
};

} // namespace scenario
