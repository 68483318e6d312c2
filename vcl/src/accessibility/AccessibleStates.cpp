/*
 * Reads an object's description and lays over it the states that depend on the object's place on
 * its form. RelationsOf applies the rule of LabelOf in both directions, from a box to its label
 * and from a label to the boxes it names.
 */
#include "accessibility/Accessible.h"
#include "vcl/Forms.h"

namespace vcl::a11y {
namespace {

bool Showing(const TControl& Object)
{
    const TForm* Form = Object.ParentForm();
    if (!Form || !Form->Window()) return false;
    // One hidden ancestor is enough, so an object can be Visible without Showing.
    for (const TControl* C = &Object; C; C = C->Parent())
        if (!C->Visible()) return false;
    return true;
}

bool Focused(const TControl& Object)
{
    const TForm* Form = Object.ParentForm();
    // The form itself is never reported as focused, only its active control, and that only while
    // the form is active.
    return Form && Form != &Object && Form->Active() && Form->ActiveControl() == &Object;
}

} // namespace

Description Describe(const TControl& Object)
{
    Description Self;
    Object.DescribeAccessible(Self);
    return Self;
}

Role RoleOf(const TControl* Object)
{
    return Object ? Describe(*Object).Role : Role::Application;
}

StateSet StatesOf(const TControl* Object)
{
    if (!Object) return {};
    StateSet States = Describe(*Object).States;
    // Set after the description is read, so these five replace whatever it said about them.
    States.Set(State::Enabled, Object->Usable());
    States.Set(State::Sensitive, Object->Usable());
    States.Set(State::Visible, Object->Visible());
    States.Set(State::Showing, Showing(*Object));
    States.Set(State::Focused, Focused(*Object));
    return States;
}

std::vector<Relation> RelationsOf(const TControl* Object)
{
    if (const TControl* Label = LabelOf(Object)) return {{RelationKind::LabelledBy, {Label}}};
    if (!Object || RoleOf(Object) != Role::Label || !Object->ParentForm()) return {};
    Relation LabelFor{RelationKind::LabelFor, {}};
    // Asks LabelOf about each visible object of the form, so a label lists just the boxes that
    // would name it in return.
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
