/*
 * Translates the model's roles, states and relation kinds into the numbers and names that go over
 * the bus. The handlers use the numbers, while state names go into the events. The numbers are
 * part of the protocol, so they must not follow a reordering of the model's enumerations.
 */
#include "platform/linux/atspi/AtspiCodes.h"

namespace vcl::atspi {

using a11y::RelationKind;
using a11y::Role;
using a11y::State;

RoleCode CodeOf(Role Role)
{
    switch (Role) {
    case Role::Application:
        return {75, "application"};
    case Role::Frame:
        return {23, "frame"};
    case Role::Dialog:
        return {16, "dialog"};
    case Role::Alert:
        return {2, "alert"};
    case Role::Panel:
        return {39, "panel"};
    case Role::PushButton:
        return {43, "push button"};
    case Role::Label:
        return {29, "label"};
    case Role::Text:
        return {61, "text"};
    }
    // Reached by a role without a case above, so a role added to the model is announced as unknown
    // until it has one.
    return {67, "unknown"};
}

std::uint32_t CodeOf(State State)
{
    switch (State) {
    case State::Enabled:
        return 8;
    case State::Sensitive:
        return 24;
    case State::Focusable:
        return 11;
    case State::Focused:
        return 12;
    case State::Visible:
        return 30;
    case State::Showing:
        return 25;
    case State::Active:
        return 1;
    case State::Modal:
        return 16;
    case State::Default:
        return 39;
    case State::Editable:
        return 7;
    case State::SingleLine:
        return 26;
    case State::SelectableText:
        return 38;
    case State::Resizable:
        return 21;
    // Count is the number of states, not a state; the case keeps the switch complete.
    case State::Count:
        break;
    }
    return 0;
}

// Supplies the detail text of the StateChanged event. These spellings are what listeners match on,
// hyphens included.
const char* NameOf(State State)
{
    switch (State) {
    case State::Enabled:
        return "enabled";
    case State::Sensitive:
        return "sensitive";
    case State::Focusable:
        return "focusable";
    case State::Focused:
        return "focused";
    case State::Visible:
        return "visible";
    case State::Showing:
        return "showing";
    case State::Active:
        return "active";
    case State::Modal:
        return "modal";
    case State::Default:
        return "default";
    case State::Editable:
        return "editable";
    case State::SingleLine:
        return "single-line";
    case State::SelectableText:
        return "selectable-text";
    case State::Resizable:
        return "resizable";
    case State::Count:
        break;
    }
    return "invalid";
}

std::uint32_t CodeOf(RelationKind Kind)
{
    // LabelFor is 1, and whatever else is passed becomes 2.
    return Kind == RelationKind::LabelFor ? 1 : 2;
}

void StateWords(const a11y::StateSet& States, std::uint32_t (&Words)[2])
{
    Words[0] = Words[1] = 0;
    // Relies on the states being numbered from 0 without gaps and on Count being last.
    for (int I = 0; I < static_cast<int>(State::Count); ++I) {
        if (!States.Has(static_cast<State>(I))) continue;
        const std::uint32_t Code = CodeOf(static_cast<State>(I));
        // Focused is 12, which sets bit 12 of the first word. Default is 39: 39 / 32 is 1 and 39 %
        // 32 is 7, so it sets bit 7 of the second word. Codes must stay below 64 to fit.
        Words[Code / 32] |= 1u << (Code % 32);
    }
}

} // namespace vcl::atspi
