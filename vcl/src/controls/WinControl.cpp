/*
 * Keeps a container's children, its place in the tab order and its hit test. Children stay in the
 * order they were inserted, and ControlAt reads that order from the end, so of two overlapping
 * siblings the later one is found. The focus itself belongs to the parent form, which SetFocus and
 * Focused ask.
 */
#include "accessibility/Description.h"
#include "classes/PropertyTable.h"
#include "vcl/Forms.h"

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // Children are owned by components, not by their parent: they only forget it.
    while (!FControls.empty()) FControls.back()->SetParent(nullptr);
}

void TWinControl::InsertControl(TControl* Control)
{
    FControls.push_back(Control);
}

void TWinControl::RemoveControl(TControl* Control)
{
    std::erase(FControls, Control);
}

void TWinControl::SetTabOrder(int Value)
{
    FTabOrder = Value;
}

bool TWinControl::CanFocus() const
{
    return FTabStop && Usable() && ParentForm();
}

void TWinControl::SetFocus()
{
    if (TForm* Form = ParentForm()) Form->FocusControl(this, true);
}

void TWinControl::DescribeAccessible(vcl::a11y::Description& Into) const
{
    TControl::DescribeAccessible(Into);
    Into.States.Set(vcl::a11y::State::Focusable, FTabStop);
}

bool TWinControl::Focused() const
{
    TForm* Form = ParentForm();
    // A form keeps its active control while its window is inactive, so being that control is not
    // enough.
    return Form && Form->ActiveControl() == this && Form->Active();
}

TControl* TWinControl::ControlAt(TPoint P) const
{
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
        TControl* Control = *It;
        // Enabled is not asked here: a disabled control still covers what lies beneath it.
        if (!Control->Visible() || !Control->BoundsRect().Contains(P)) continue;
        if (auto* Container = dynamic_cast<TWinControl*>(Control)) {
            // P is moved into the child's coordinates: 30 over a child whose Left is 20 becomes
            // 10. If nothing inside is hit, the container itself is the answer.
            if (TControl* Inner = Container->ControlAt({P.X - Control->Left(), P.Y - Control->Top()}))
                return Inner;
        }
        return Control;
    }
    return nullptr;
}

void TWinControl::DoEnter(bool)
{
    Invalidate();
}

void TWinControl::DoExit()
{
    Invalidate();
}

const vcl::PropertyTable& TWinControl::ClassProperties()
{
    using namespace vcl;
    static const PropertyTable Table(
        &TControl::ClassProperties(),
        {
            IntegerProperty<TWinControl>("TabOrder", [](TWinControl& C, int V) { C.SetTabOrder(V); }),
            BooleanProperty<TWinControl>("TabStop", [](TWinControl& C, bool V) { C.SetTabStop(V); }),
            StringProperty<TWinControl>("ImeName",
                                        [](TWinControl& C, const std::string& V) { C.ImeName = V; }),
        });
    return Table;
}
