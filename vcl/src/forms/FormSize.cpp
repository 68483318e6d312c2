// A form's size as the display reports it: a fixed-size form keeps its own, a sizeable one
// takes the new size within the bound.
#include "forms/FormSize.h"

#include "forms/FormWindow.h"
#include "forms/FrameMetrics.h"
#include "platform/Display.h"
#include "vcl/Forms.h"

void TForm::FollowDisplayedSize(int Width, int Height)
{
    if (!FWindow || !vcl::IsSizeable(FBorderStyle)) return;
    const TSize Size = vcl::BoundedClientSize({Width, Height}, Application->Display().ScreenSize());
    if (Size.cx == ClientWidth() && Size.cy == ClientHeight()) return;
    SetClientWidth(Size.cx);
    SetClientHeight(Size.cy);
    FWindow->Client = Size;
    InvalidateRect(ClientArea());
}
