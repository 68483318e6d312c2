#include "accessibility/AccessibleActions.h"

#include "accessibility/Accessible.h"
#include "forms/FormWindow.h"
#include "platform/Display.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <chrono>

namespace vcl::a11y {
namespace {

// Runs Action on Object at the loop's next turn, if Object is still there and usable then.
void Post(const TControl* Object, std::function<void(TControl&)> Action)
{
    Application->SetTimer(std::chrono::milliseconds(0), [Object, Action = std::move(Action)] {
        if (InTree(Object) && Object->Usable()) Action(*const_cast<TControl*>(Object));
    });
}

void PressEnter(TControl& Box)
{
    TForm* Form = Box.ParentForm();
    if (!Form || !Form->Window()) return;
    Event Enter;
    Enter.Type = Event::Kind::Key;
    Enter.Surface = Form->Window()->Surface;
    Enter.Key = VK_RETURN;
    Form->DispatchEvent(Enter);
}

} // namespace

std::vector<ActionInfo> ActionsOf(const TControl* Object)
{
    if (dynamic_cast<const TButton*>(Object)) return {{"click", "Presses the button", KeyBindingOf(Object)}};
    if (dynamic_cast<const TEdit*>(Object)) return {{"activate", "Presses Enter in the box", {}}};
    return {};
}

bool DoAction(const TControl* Object, int Index)
{
    if (Index < 0 || Index >= static_cast<int>(ActionsOf(Object).size()) || !Object->Usable()) return false;
    if (dynamic_cast<const TButton*>(Object))
        Post(Object, [](TControl& Button) { Button.Click(); });
    else
        Post(Object, PressEnter);
    return true;
}

bool GrabFocus(const TControl* Object)
{
    auto* Control = dynamic_cast<TWinControl*>(const_cast<TControl*>(Object));
    TForm* Form = Object ? Object->ParentForm() : nullptr;
    if (!Control || !Form || !Form->Window() || (Control != Form && !Control->CanFocus())) return false;
    Application->Display().ActivateSurface(Form->Window()->Surface);
    if (Control != Form) Form->FocusControl(Control, true);
    return true;
}

} // namespace vcl::a11y
