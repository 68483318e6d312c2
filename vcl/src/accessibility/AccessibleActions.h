// What assistive technology can do to an object besides reading it: the actions the object
// describes (a button's press, an edit box's Enter), and moving the focus. An action runs on the
// loop after the request has been answered, never inside it: pressing a button may open a
// modal dialog, whose loop would otherwise hold the caller until the dialog closes.
#pragma once

#include "vcl/Controls.h"

#include <string>
#include <vector>

namespace vcl::a11y {

struct ActionInfo
{
    std::string Name;
    std::string Description;
    std::string KeyBinding;
};

std::vector<ActionInfo> ActionsOf(const TControl* Object);
// Queues the action; false when Object has no such action or cannot act now.
bool DoAction(const TControl* Object, int Index);
// Gives Object the keyboard focus, raising its window; false when it cannot take it.
bool GrabFocus(const TControl* Object);

} // namespace vcl::a11y
