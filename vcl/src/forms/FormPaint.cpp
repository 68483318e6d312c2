// How a form paints: what changed is collected, then painted control by control, each clipped
// to itself, into the client area the display lends (inside the picture it shows) or else into
// the form's own pixels, and presented once.
#include "forms/FormWindow.h"
#include "graphics/Canvas.h"
#include "platform/Display.h"
#include "platform/DisplayLentPixels.h"
#include "vcl/Forms.h"

namespace {

void PaintChildren(const TWinControl& Container, TCanvas& Canvas, const TRect& Area)
{
    for (int I = 0; I < Container.ControlCount(); ++I) {
        TControl* Child = Container.Controls(I);
        TRect Bounds = Child->BoundsRect();
        if (!Child->Visible() || Bounds.Intersect(Area).IsEmpty()) continue;
        vcl::ChildPaintScope Scope(Canvas, Bounds);
        Canvas.Font.Assign(Child->Font());
        Child->Paint(Canvas);
        if (auto* Inner = dynamic_cast<TWinControl*>(Child))
            PaintChildren(*Inner, Canvas, Area.Offset(-Bounds.Left, -Bounds.Top));
    }
}

// The form's own pixels at the client area's size, on a display that lends none.
vcl::PixelView OwnPixels(vcl::FormWindow& Window)
{
    if (Window.Pixels.Width != Window.Client.cx || Window.Pixels.Height != Window.Client.cy)
        Window.Pixels.Resize(Window.Client.cx, Window.Client.cy);
    return Window.Pixels;
}

} // namespace

void TForm::InvalidateRect(const TRect& Area)
{
    if (FWindow) FWindow->Dirty = FWindow->Dirty.Union(Area.Intersect(ClientArea()));
}

void TForm::PaintPending()
{
    try {
        PaintDirty();
    } catch (const Exception& E) {
        Application->PaintFailed(E);
    }
}

void TForm::PaintDirty()
{
    if (!FWindow || !Visible() || FWindow->Dirty.IsEmpty()) return;
    TRect Area = FWindow->Dirty;
    FWindow->Dirty = {};
    vcl::Display& Display = Application->Display();
    auto* Lender = vcl::OfferedBy<vcl::DisplayLentPixels>(Display);
    TCanvas Canvas(Lender ? Lender->LendClientPixels(FWindow->Surface, FWindow->Client)
                          : OwnPixels(*FWindow));
    Canvas.SetClipRect(Area);
    Canvas.Font.Assign(Font());
    Canvas.FillRect(Area, Color());
    PaintChildren(*this, Canvas, Area);
    if (Lender)
        Lender->ShowLentPixels(FWindow->Surface, Area);
    else
        Display.Present(FWindow->Surface, FWindow->Pixels, Area);
}
