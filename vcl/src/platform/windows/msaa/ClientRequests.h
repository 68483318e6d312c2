// What a client asks the program to do, queued for the loop and answered at once: a default
// action may open a modal dialog, and a value or the focus may run the program's handlers,
// whose loops would otherwise hold the client's call until they end. A value from a client
// goes the user's way: it takes the place of the whole text as typing would, within the
// box's limit and with its undo. Each request is dropped if its object is gone or unusable
// by the time the loop runs it; false when it cannot be queued at all.
#pragma once

#include "vcl/StdCtrls.h"

#include <string>

namespace vcl::msaa {

class Bridge;

bool QueueDefaultAction(const Bridge& Owner, const TControl* Object);
bool QueueFocus(const Bridge& Owner, const TControl* Object);
bool QueueValue(const Bridge& Owner, TEdit& Box, std::string Text);

} // namespace vcl::msaa
