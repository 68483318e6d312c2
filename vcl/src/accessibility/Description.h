// What a form or control says of itself to a screen reader: its role, its name, the states of
// its kind and the actions it offers. Each control class fills one in DescribeAccessible, where
// it paints and takes its keys, and says only what differs from its base class; the accessible
// model (Accessible.h) adds what every object has (enabled, visible, showing, focused) and
// answers the bridges from it. A class that says nothing is a panel named by its caption.
#pragma once

#include <bitset>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TControl;

namespace vcl::a11y {

enum class Role
{
    Application,
    Frame,
    Dialog,
    Alert,
    Panel,
    PushButton,
    Label,
    Text,
};

enum class State
{
    Enabled,
    Sensitive,
    Focusable,
    Focused,
    Visible,
    Showing,
    Active,
    Modal,
    Default,
    Editable,
    SingleLine,
    SelectableText,
    Resizable,
    Count
};

class StateSet
{
public:
    bool Has(State S) const { return FBits.test(static_cast<std::size_t>(S)); }
    void Set(State S, bool On = true) { FBits.set(static_cast<std::size_t>(S), On); }
    friend bool operator==(const StateSet&, const StateSet&) = default;

private:
    std::bitset<static_cast<std::size_t>(State::Count)> FBits;
};

// Something assistive technology can have the object do, as the user would.
struct Action
{
    std::string Name;
    std::string Description;
    // Whether the object's mnemonic (Alt and its letter) does the same.
    bool OnMnemonic = false;
    // Runs on the loop after the request has been answered, while the object is still there
    // and usable.
    std::function<void(TControl&)> Run;
};

struct Description
{
    vcl::a11y::Role Role = vcl::a11y::Role::Panel;
    // The name where it is not the caption as it shows; unused when a label names the object.
    std::optional<std::string> Name;
    // The states of the object's kind.
    StateSet States;
    std::vector<Action> Actions;
    // The letter, upper-case, whose Alt key the object answers to; 0 for none.
    unsigned Mnemonic = 0;
    // The object is named by a label: the one that names it as its FocusControl, otherwise
    // the nearest one left of it on the same row.
    bool NamedByLabel = false;
    // For a label: the control it names before any that only sits beside it.
    const TControl* Names = nullptr;
};

// What Object says of itself.
Description Describe(const TControl& Object);

} // namespace vcl::a11y
