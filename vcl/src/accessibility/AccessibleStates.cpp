#include "accessibility/Accessible.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <algorithm>

namespace vcl::a11y {
namespace {

std::vector<const TControl*>& Alerts()
{
    static std::vector<const TControl*> Forms;
    return Forms;
}

bool Showing(const TControl& Object)
{
    const TForm* Form = Object.ParentForm();
    if (!Form || !Form->Window()) return false;
    for (const TControl* C = &Object; C; C = C->Parent())
        if (!C->Visible()) return false;
    return true;
}

bool Focused(const TControl& Object)
{
    const TForm* Form = Object.ParentForm();
    return Form && Form != &Object && Form->Active() && Form->ActiveControl() == &Object;
}

void AddFormStates(const TForm& Form, StateSet& States)
{
    States.Set(State::Active, Form.Active());
    States.Set(State::Modal, Form.Modal());
    States.Set(State::Resizable, Form.BorderStyle() == bsSizeable || Form.BorderStyle() == bsSizeToolWin);
}

void AddControlStates(const TControl& Object, StateSet& States)
{
    const auto* Focusable = dynamic_cast<const TWinControl*>(&Object);
    States.Set(State::Focusable, Focusable && Focusable->TabStop());
    States.Set(State::Focused, Focused(Object));
    if (const auto* Button = dynamic_cast<const TButton*>(&Object))
        States.Set(State::Default, Button->Default);
    if (dynamic_cast<const TEdit*>(&Object)) {
        States.Set(State::Editable);
        States.Set(State::SingleLine);
        States.Set(State::SelectableText);
    }
}

} // namespace

AlertScope::AlertScope(const TControl* Form) : FForm(Form)
{
    Alerts().push_back(Form);
}

AlertScope::~AlertScope()
{
    std::erase(Alerts(), FForm);
}

Role RoleOf(const TControl* Object)
{
    if (!Object) return Role::Application;
    if (const auto* Form = dynamic_cast<const TForm*>(Object)) {
        if (std::ranges::find(Alerts(), Object) != Alerts().end()) return Role::Alert;
        return Form->Modal() || Form->BorderStyle() == bsDialog ? Role::Dialog : Role::Frame;
    }
    if (dynamic_cast<const TButton*>(Object)) return Role::PushButton;
    if (dynamic_cast<const TLabel*>(Object)) return Role::Label;
    if (dynamic_cast<const TEdit*>(Object)) return Role::Text;
    return Role::Panel;
}

StateSet StatesOf(const TControl* Object)
{
    StateSet States;
    if (!Object) return States;
    States.Set(State::Enabled, Object->Usable());
    States.Set(State::Sensitive, Object->Usable());
    States.Set(State::Visible, Object->Visible());
    States.Set(State::Showing, Showing(*Object));
    if (const auto* Form = dynamic_cast<const TForm*>(Object))
        AddFormStates(*Form, States);
    else
        AddControlStates(*Object, States);
    return States;
}

std::vector<Relation> RelationsOf(const TControl* Object)
{
    if (const TControl* Label = LabelOf(Object)) return {{RelationKind::LabelledBy, {Label}}};
    if (!dynamic_cast<const TLabel*>(Object)) return {};
    Relation LabelFor{RelationKind::LabelFor, {}};
    if (!Object->ParentForm()) return {};
    std::vector<const TControl*> Pending{Object->ParentForm()};
    while (!Pending.empty()) {
        const TControl* Next = Pending.back();
        Pending.pop_back();
        if (LabelOf(Next) == Object) LabelFor.Targets.push_back(Next);
        for (const TControl* Child : ChildrenOf(Next)) Pending.push_back(Child);
    }
    if (LabelFor.Targets.empty()) return {};
    return {LabelFor};
}

} // namespace vcl::a11y
