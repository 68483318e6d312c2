// The accessible model in Active Accessibility's terms: roles, state bits, the keyboard
// shortcut and the default action as Windows' own controls name them, and the child ids of a
// form's elements. A child id is the element's place among all of its form's controls, in
// tree order, counted from 1: it needs no object of the bridge's, so an event can name it
// before any client has asked for the tree.
#pragma once

#include "vcl/Controls.h"

#include "platform/windows/Win32Api.h"

#include <string>
#include <vector>

namespace vcl::msaa {

LONG RoleCode(const TControl* Object);
LONG StateBits(const TControl* Object);
// "Alt+R" for a mnemonic; an edit box has its label's.
std::wstring ShortcutOf(const TControl* Object);
// "Press" for what presses; empty where there is no default action.
std::wstring DefaultActionOf(const TControl* Object);

// Every control of Form, visible or not, in tree order.
std::vector<const TControl*> ElementsOf(const TControl* Form);
// Object's child id in its form; CHILDID_SELF for the form itself.
LONG ChildIdOf(const TControl* Object);
// The element a child id names in Form; null when it names none.
const TControl* ElementOf(const TControl* Form, LONG ChildId);

} // namespace vcl::msaa
