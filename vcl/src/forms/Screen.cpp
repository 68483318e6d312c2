/*
 * Defines the global Screen, whose measures are asked of the application's display at each call
 * and so need Application set.
 */
#include "platform/Display.h"
#include "vcl/Forms.h"

TScreen* Screen = nullptr;

// Null if no form is active.
TForm* TScreen::ActiveForm() const
{
    for (TForm* Form : FForms)
        if (Form->Active()) return Form;
    return nullptr;
}

int TScreen::PixelsPerInch() const
{
    return Application->Display().PixelsPerInch();
}

int TScreen::Width() const
{
    return Application->Display().ScreenSize().cx;
}

int TScreen::Height() const
{
    return Application->Display().ScreenSize().cy;
}
