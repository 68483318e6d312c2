// The layer's headers come before the system's, whose macros (CreateWindow) would meet its names.
#include "accessibility/Accessible.h"
#include "accessibility/AccessibleActions.h"
#include "vcl/Forms.h"

#include "platform/windows/Win32Text.h"
#include "platform/windows/msaa/MsaaTranslation.h"

#include <algorithm>
#include <cctype>
#include <oleacc.h>

namespace vcl::msaa {
namespace {

using a11y::Role;
using a11y::State;

// Pre-order walk: a control is added before its own children. A form holding a panel with an edit
// box, then a button, gives panel, edit box, button, hence the child ids 1, 2, 3.
void Collect(const TControl& Container, std::vector<const TControl*>& Into)
{
    const auto* Parent = dynamic_cast<const TWinControl*>(&Container);
    // A control that is not a TWinControl holds no children, which ends the recursion.
    if (!Parent) return;
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        Into.push_back(Parent->Controls(I));
        Collect(*Parent->Controls(I), Into);
    }
}

// A form's client object can take the focus, and has it while active with no control of its
// own focused.
LONG FormStateBits(const TForm& Form)
{
    LONG Bits = STATE_SYSTEM_FOCUSABLE;
    if (Form.Active() && !Form.ActiveControl()) Bits |= STATE_SYSTEM_FOCUSED;
    return Bits;
}

} // namespace

LONG RoleCode(const TControl* Object)
{
    switch (a11y::RoleOf(Object)) {
    case Role::Application:
        return ROLE_SYSTEM_APPLICATION;
    case Role::Frame:
        // The form answers for its window's client area, so a frame is reported as a client and
        // not as a window.
        return ROLE_SYSTEM_CLIENT;
    case Role::Dialog:
    case Role::Alert:
        // The system's message box is a dialog to its clients too.
        return ROLE_SYSTEM_DIALOG;
    case Role::Panel:
        return ROLE_SYSTEM_PANE;
    case Role::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case Role::Label:
        return ROLE_SYSTEM_STATICTEXT;
    case Role::Text:
        return ROLE_SYSTEM_TEXT;
    }
    // Reached only by a role that has no case above.
    return ROLE_SYSTEM_CLIENT;
}

LONG StateBits(const TControl* Object)
{
    const a11y::StateSet States = a11y::StatesOf(Object);
    LONG Bits = 0;
    // Active Accessibility has bits for what is lacking here, so Enabled and Showing are turned
    // round: their absence sets a bit.
    if (!States.Has(State::Enabled)) Bits |= STATE_SYSTEM_UNAVAILABLE;
    if (!States.Has(State::Showing)) Bits |= STATE_SYSTEM_INVISIBLE;
    if (States.Has(State::Focusable)) Bits |= STATE_SYSTEM_FOCUSABLE;
    if (States.Has(State::Focused)) Bits |= STATE_SYSTEM_FOCUSED;
    if (States.Has(State::Default)) Bits |= STATE_SYSTEM_DEFAULT;
    if (a11y::RoleOf(Object) == Role::Label) Bits |= STATE_SYSTEM_READONLY;
    // A label is read-only whatever its states; a text control is so only while it lacks Editable.
    if (a11y::RoleOf(Object) == Role::Text && !States.Has(State::Editable)) Bits |= STATE_SYSTEM_READONLY;
    if (const auto* Form = dynamic_cast<const TForm*>(Object)) Bits |= FormStateBits(*Form);
    return Bits;
}

std::wstring ShortcutOf(const TControl* Object)
{
    // When there is a label, its binding alone counts: if it has no mnemonic the result is empty,
    // even where Object has a binding of its own.
    const TControl* Label = a11y::LabelOf(Object);
    const std::string Binding = a11y::KeyBindingOf(Label ? Label : Object);
    constexpr std::string_view Alt = "<Alt>";
    // Only "<Alt>" and exactly one more byte pass: "<Alt>r" has 5 + 1 bytes and gives "Alt+R". A
    // letter outside ASCII takes two or more bytes in UTF-8 and gives an empty string.
    if (!Binding.starts_with(Alt) || Binding.size() != Alt.size() + 1) return {};
    // std::toupper is undefined for negative values, hence the cast to unsigned char first.
    const auto Letter = static_cast<char>(std::toupper(static_cast<unsigned char>(Binding.back())));
    return L"Alt+" + Utf16Of(std::string(1, Letter));
}

std::wstring DefaultActionOf(const TControl* Object)
{
    const std::vector<a11y::ActionInfo> Actions = a11y::ActionsOf(Object);
    const bool Presses =
        std::ranges::any_of(Actions, [](const a11y::ActionInfo& A) { return A.Name == "click"; });
    return Presses ? L"Press" : L"";
}

std::vector<const TControl*> ElementsOf(const TControl* Form)
{
    std::vector<const TControl*> Elements;
    // The form itself is left out, as CHILDID_SELF names it; a null Form gives an empty list.
    if (Form) Collect(*Form, Elements);
    return Elements;
}

LONG ChildIdOf(const TControl* Object)
{
    const TControl* Form = Object ? Object->ParentForm() : nullptr;
    // A null Object and one without a form also end up as CHILDID_SELF, so that value alone does
    // not prove that Object is a form.
    if (!Form || Form == Object) return CHILDID_SELF;
    const std::vector<const TControl*> Elements = ElementsOf(Form);
    const auto Found = std::ranges::find(Elements, Object);
    // One is added because 0 is CHILDID_SELF. The list is built afresh on each call, so an id
    // holds only while the form's controls and their order stay the same.
    return Found == Elements.end() ? CHILDID_SELF : static_cast<LONG>(Found - Elements.begin()) + 1;
}

const TControl* ElementOf(const TControl* Form, LONG ChildId)
{
    if (ChildId == CHILDID_SELF) return Form;
    const std::vector<const TControl*> Elements = ElementsOf(Form);
    // Checked before the cast below, which would turn a negative id into a huge index. With three
    // elements, ids 1 to 3 pass.
    if (ChildId < 1 || ChildId > static_cast<LONG>(Elements.size())) return nullptr;
    return Elements[static_cast<std::size_t>(ChildId - 1)];
}

} // namespace vcl::msaa
