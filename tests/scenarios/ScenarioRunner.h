// Runs a scenario's steps on a display's driver. The steps, in the user's words:
//
//   press Alt+R | press Enter | press Esc | press Tab | press Space | press Backspace
//   press Ctrl+A (any letter with Ctrl or Alt)             a key chord
//   type 42                                                 the keys of the text
//   click RunOptionBitBtn | middle-click OptionEdit        the centre of a control of the layouts
//   close Option                                            the window's close box
//   another program copies -13 | ... selects -21            the clipboard, the primary selection
//   see Option                                              the window is shown and has the focus
//   Option goes                                             the window is no longer shown
//   Option is 289 x 160                                     its client area's size
//   MainForm is enabled | MainForm is disabled              whether it takes input
//   the box says 50 | the error box says ...               the message box's text, with the focus
//   the clipboard holds 42
//   the program ends with 0                                 its exit code
//
// Each look waits a generous time for what it expects.
#pragma once

#include "Driver.h"
#include "Scenarios.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace scenario {

// Skips the test, with the driver's reason, when a step needs what the driver cannot do;
// otherwise starts the program and runs the steps, stopping at the first that fails.
void Run(Driver& D, const std::vector<std::string>& Steps);
// Runs steps on a program already started, for a display's own tests.
void Continue(Driver& D, const std::vector<std::string>& Steps);

inline void PrintTo(const Scenario& S, std::ostream* Out)
{
    *Out << S.Name;
}

} // namespace scenario
