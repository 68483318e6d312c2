/*
 * Shows a form with one edit box on an in-memory display, opens the edit box's menu and returns a
 * copy of the menu's pixels.
 */
#include "ExpectedMenu.h"

#include "controls/EditMenu.h"
#include "forms/FormWindow.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace e2e {

vcl::PixelBuffer RenderEditMenu(const std::string& Text)
{
    auto* Display = new vcl::HeadlessDisplay;
    vcl::ProgramScope Program{std::unique_ptr<vcl::Display>(Display)};
    auto* Form = new TForm(Application);
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->Text = Text;
    Form->Show();
    Edit->SelectAll();
    vcl::PixelBuffer Pixels;
    Display->SetUser([&] {
        // An empty buffer means no picture yet; once it is filled, the callback reports nothing
        // more to do.
        if (!Pixels.Pixels.empty()) return false;
        Pixels = Display->Find(Display->Grabbing())->Pixels;
        Display->PressKey(VK_ESCAPE);
        return true;
    });
    vcl::OpenEditMenu(*Edit, {0, 0});
    return Pixels;
}

} // namespace e2e
