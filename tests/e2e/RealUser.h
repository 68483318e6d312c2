// A user at the real program's screen, going the moves of the typical road through XTEST and
// waiting each time for the window the move brings up.
#pragma once

#include "XClient.h"
#include "forms/MessageBox.h"

#include <string>

namespace e2e {

class RealUser
{
public:
    explicit RealUser(XClient& X) : FX(X) {}

    // Alt+R on the main window once it has the focus; the dialog once it has the focus, or
    // None.
    Window OpenDialog(Window Main);
    // The message box that comes up shows Text, pixel for pixel as the in-memory display
    // renders it at PixelsPerInch; Enter then dismisses it.
    void ExpectBox(const std::string& Text, vcl::MessageKind Kind = vcl::MessageKind::Information,
                   int PixelsPerInch = 96);
    // Enter on the message box that comes up, without looking at it; false if none came up
    // or it stayed.
    bool DismissBox();

private:
    XClient& FX;
};

} // namespace e2e
