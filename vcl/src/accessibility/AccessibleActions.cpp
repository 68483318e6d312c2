#include "accessibility/AccessibleActions.h"

#include "accessibility/Accessible.h"
#include "forms/FormWindow.h"
#include "platform/Display.h"
#include "vcl/Forms.h"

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

} // namespace

std::vector<ActionInfo> ActionsOf(const TControl* Object)
{
    std::vector<ActionInfo> Actions;
    if (!Object) return Actions;
    for (const Action& A : Describe(*Object).Actions)
        Actions.push_back({A.Name, A.Description, A.OnMnemonic ? KeyBindingOf(Object) : std::string()});
    return Actions;
}

bool DoAction(const TControl* Object, int Index)
{
    if (!Object) return false;
    std::vector<Action> Actions = Describe(*Object).Actions;
    if (Index < 0 || Index >= static_cast<int>(Actions.size()) || !Object->Usable()) return false;
    Post(Object, std::move(Actions[static_cast<std::size_t>(Index)].Run));
    return true;
}

bool GrabFocus(const TControl* Object)
{
    auto* Control = dynamic_cast<TWinControl*>(const_cast<TControl*>(Object));
    TForm* Form = Object ? Object->ParentForm() : nullptr;
    if (!Control || !Form || !Form->Window()) return false;
    // A form behind a modal one is disabled: it cannot take the focus, as a control cannot.
    if (Control == Form ? !Form->Usable() : !Control->CanFocus()) return false;
    Application->Display().ActivateSurface(Form->Window()->Surface);
    if (Control != Form) Form->FocusControl(Control, true);
    return true;
}

} // namespace vcl::a11y
