// How a form paints: what changed is collected, then painted into the form's pixels, control
// by control, each clipped to itself, and presented once.
#include "forms/FormWindow.h"
#include "graphics/Canvas.h"
#include "platform/Display.h"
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
    TCanvas Canvas(FWindow->Pixels);
    Canvas.SetClipRect(Area);
    Canvas.Font.Assign(Font());
    Canvas.FillRect(Area, Color());
    PaintChildren(*this, Canvas, Area);
    Application->Display().Present(FWindow->Surface, FWindow->Pixels, Area);
}
