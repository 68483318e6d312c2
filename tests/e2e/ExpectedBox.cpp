/*
 * Runs a program on an in-memory display, opens a message box in it and returns a copy of the
 * box's pixels.
 */
#include "ExpectedBox.h"

#include "forms/FormWindow.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"
#include "vcl/Forms.h"
#include "vcl/Windows.h"

namespace e2e {

vcl::PixelBuffer RenderMessageBox(const std::string& Text, vcl::MessageKind Kind, int PixelsPerInch)
{
    auto* Display = new vcl::HeadlessDisplay({1280, 1024}, PixelsPerInch);
    vcl::ProgramScope Program{std::unique_ptr<vcl::Display>(Display)};
    // The caption sizes the box too: the same title as the real program's.
    Application->Title = "OptionApp";
    vcl::PixelBuffer Pixels;
    bool Shot = false;
    // Set before ShowMessageBox, which gives control back only once the box is closed. The pixels
    // are copied before Return is pressed, since that closes the box.
    Display->SetUser([&] {
        if (Shot) return false;
        TForm* Box = Screen->ActiveForm();
        if (!Box) return true;
        Pixels = Display->Find(Box->Window()->Surface)->Pixels;
        Shot = true;
        Display->PressKey(VK_RETURN, 0, "\r");
        return true;
    });
    vcl::ShowMessageBox(Text, Kind);
    return Pixels;
}

} // namespace e2e
