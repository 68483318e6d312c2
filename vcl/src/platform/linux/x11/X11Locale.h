// The user's locale for what Xlib does by it: input methods, and titles encoded for window
// managers that know no UTF-8.
#pragma once

namespace vcl {

// Takes the user's LC_CTYPE, on the first call only. Reading its tables costs memory that a
// program typing ASCII into windows with ASCII titles never needs, so it waits for a use.
void UseUserLocale();

} // namespace vcl
