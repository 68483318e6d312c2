// The parts the program's display offers besides windows and events, as the controls use
// them: null where the display has none.
#pragma once

#include "platform/DisplayClipboard.h"
#include "platform/DisplayTextInput.h"
#include "vcl/Forms.h"

namespace vcl {

inline DisplayClipboard* ProgramClipboard()
{
    return OfferedBy<DisplayClipboard>(Application->Display());
}

inline DisplayTextInput* ProgramTextInput()
{
    return OfferedBy<DisplayTextInput>(Application->Display());
}

} // namespace vcl
