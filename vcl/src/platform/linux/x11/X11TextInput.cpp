// The text input side of the X11 display: the input method's pre-edit handed to the program,
// and the caret's place and the wish for an input method handed to the input method.
#include "platform/linux/x11/X11Display.h"

#include <algorithm>
#include <climits>

namespace vcl {

namespace {

short ToShort(int Value)
{
    return static_cast<short>(std::clamp(Value, SHRT_MIN, SHRT_MAX));
}

} // namespace

void X11Display::SetTextInputCaret(SurfaceId Id, const TRect& Caret)
{
    // An over-the-spot server draws the pre-edit with its baseline at the spot.
    if (const Surface* S = Find(Id))
        FInputMethod.SetCaret(S->Handle, {ToShort(Caret.Left), ToShort(Caret.Bottom)});
}

void X11Display::SetInputMethodWanted(SurfaceId Id, bool Wanted)
{
    if (const Surface* S = Find(Id)) FInputMethod.SetWanted(S->Handle, Wanted);
}

void X11Display::PostComposition(Window W, const Composition& Now)
{
    if (const auto Found = FByWindow.find(W); Found != FByWindow.end())
        Post({.Type = Event::Kind::Compose, .Surface = Found->second, .Preedit = Now});
}

} // namespace vcl
