// A form shown at another density: the layout, fonts and glyphs are scaled from the density
// they are at now to the new one, as the classic platform scales a form moved between
// monitors, and the window takes the new size. The controls keep their state (an edit box its
// text, selection and caret); an open pop-up menu, measured at the old density, is dismissed.
#include "forms/FormWindow.h"
#include "forms/PopupWindow.h"
#include "platform/Display.h"
#include "vcl/Forms.h"

void TForm::FollowDensity(int NewPPI, const TRect& Suggested)
{
    if (NewPPI <= 0 || NewPPI == FCurrentPPI) return;
    if (vcl::PopupWindow* Open = Application->Popup(); Open && FWindow)
        Open->DispatchEvent({.Type = vcl::Event::Kind::Close, .Surface = Open->Surface()});
    ScaleBy(NewPPI, FCurrentPPI);
    FCurrentPPI = NewPPI;
    if (!FWindow) return;
    FWindow->Client = {ClientWidth(), ClientHeight()};
    Application->Display().ResizeSurface(FWindow->Surface, {ClientWidth(), ClientHeight()}, Suggested);
    InvalidateRect(ClientArea());
}
