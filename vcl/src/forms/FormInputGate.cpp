// The one gate input passes on its way to a control: only a control that is visible and
// enabled, and so are its parents, takes keys, text and the mouse. A control that stops being
// usable while it holds the focus or the mouse gives them up; the focus goes on to the next
// control in tab order, as Tab would take it.
#include "vcl/Forms.h"

#include <algorithm>

namespace {

bool Within(const TControl* Inner, const TControl* Outer)
{
    for (; Inner; Inner = Inner->Parent())
        if (Inner == Outer) return true;
    return false;
}

} // namespace

TControl* TForm::InputTarget(TControl* Control)
{
    return Control && Control->Usable() ? Control : nullptr;
}

void TForm::ControlDisabled(TControl* Control)
{
    if (Within(FCapture, Control)) FCapture = nullptr;
    if (!Within(FActiveControl, Control) || FActiveControl->CanFocus()) return;
    const std::vector<TWinControl*> Order = TabList(false);
    const auto Leaving = std::find(Order.begin(), Order.end(), FActiveControl);
    const std::size_t From =
        Leaving == Order.end() ? Order.size() : static_cast<std::size_t>(Leaving - Order.begin());
    TWinControl* Next = nullptr;
    for (std::size_t Step = 1; Step <= Order.size() && !Next; ++Step)
        if (TWinControl* Candidate = Order[(From + Step) % Order.size()]; Candidate->CanFocus())
            Next = Candidate;
    FocusControl(Next, true);
}
