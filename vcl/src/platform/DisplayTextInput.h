// What a display with an input method is told of the text box that has the focus.
#pragma once

#include "platform/Display.h"

#include <string>

namespace vcl {

class DisplayTextInput
{
public:
    virtual ~DisplayTextInput() = default;

    // Where the caret of the focused text box is (client coordinates), so that the input
    // method puts its pre-edit or candidate window there.
    virtual void SetTextInputCaret(SurfaceId, const TRect&) = 0;
    // The focused text box of the surface lost the focus: no caret is there any more.
    virtual void EndTextInput(SurfaceId) {}
    // Turns the user's input method on for the surface while a box that asks for one has the
    // focus (On), or puts it back as the user had it (not On).
    virtual void SetInputMethodWanted(SurfaceId, bool) {}
    // The input method the box asks for by name (a layout's ImeName), said before it is
    // wanted: a display that has one of that name installed activates that one instead of
    // the user's own. Displays that cannot choose ignore it.
    virtual void SetInputMethodName(SurfaceId, const std::string&) {}
};

} // namespace vcl
