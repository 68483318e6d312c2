// How a form paints: what changed is collected, then painted control by control, each clipped
// to itself, into the client area the display lends (inside the picture it shows), band by band
// into the display's one band, or else into the form's own pixels, and presented once.
#include "forms/FormWindow.h"
#include "graphics/Canvas.h"
#include "platform/Display.h"
#include "platform/DisplayLentPixels.h"
#include "platform/DisplayPaintBands.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <functional>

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

// Each band's canvas has the client's coordinates, its origin the band's top row, so what is
// drawn across bands (a focus rectangle's dots among them) lies as on one whole canvas.
void PaintInBands(vcl::DisplayPaintBands& Bands, const vcl::FormWindow& Window, const TRect& Dirty,
                  const std::function<void(TCanvas&, const TRect&)>& Paint)
{
    const TRect Area = Bands.PaintedArea(Window.Surface, Window.Client, Dirty);
    for (int Top = Area.Top; Top < Area.Bottom; Top += vcl::DisplayPaintBands::BandRows) {
        const int Bottom = std::min(Top + vcl::DisplayPaintBands::BandRows, Area.Bottom);
        TCanvas Canvas(Bands.LendBand(Window.Surface, Window.Client.cx, Top, Bottom));
        Canvas.SetOrigin({0, -Top});
        const TRect Band{Area.Left, Top, Area.Right, Bottom};
        Canvas.SetClipRect(Band.Offset(0, -Top));
        Paint(Canvas, Band);
        Bands.ShowBand(Window.Surface, Band);
    }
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
    auto Paint = [this](TCanvas& Canvas, const TRect& Part) {
        Canvas.Font.Assign(Font());
        Canvas.FillRect(Part, Color());
        PaintChildren(*this, Canvas, Part);
    };
    vcl::Display& Display = Application->Display();
    if (auto* Bands = vcl::OfferedBy<vcl::DisplayPaintBands>(Display)) {
        PaintInBands(*Bands, *FWindow, Area, Paint);
        return;
    }
    auto* Lender = vcl::OfferedBy<vcl::DisplayLentPixels>(Display);
    TCanvas Canvas(Lender ? Lender->LendClientPixels(FWindow->Surface, FWindow->Client)
                          : OwnPixels(*FWindow));
    Canvas.SetClipRect(Area);
    Paint(Canvas, Area);
    if (Lender)
        Lender->ShowLentPixels(FWindow->Surface, Area);
    else
        Display.Present(FWindow->Surface, FWindow->Pixels, Area);
}
