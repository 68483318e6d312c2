// The system caret at the edit box's caret: screen readers and magnifiers follow it (its
// moves are told as EVENT_OBJECT_LOCATIONCHANGE of OBJID_CARET by the system). It is never
// shown: the layer draws its own, blinking as the box has it.
#include "platform/windows/Win32Display.h"

#include <algorithm>

namespace vcl {

void Win32Display::PlaceSystemCaret(HWND Window, const TRect& Caret)
{
    if (FCaretWindow != Window) {
        if (FCaretWindow) DestroyCaret();
        FCaretWindow =
            CreateCaret(Window, nullptr, std::max(Caret.Width(), 1), Caret.Height()) ? Window : nullptr;
    }
    if (FCaretWindow) SetCaretPos(Caret.Left, Caret.Top);
}

void Win32Display::EndTextInput(SurfaceId Id)
{
    if (!FCaretWindow || FCaretWindow != WindowOf(Id)) return;
    DestroyCaret();
    FCaretWindow = nullptr;
}

} // namespace vcl
