/*
 * Turns mouse, space bar and mnemonic input into one Click, and paints the push button. The mouse
 * path keeps two flags, one for a left press that began here and one for the face being drawn
 * pressed, and it clicks only when the release falls inside. Painting works inwards from frame to
 * edge to content, and TBitBtn brings its own content step while still drawing its text through
 * PaintCaption.
 */
#include "accessibility/Description.h"
#include "classes/PropertyTable.h"
#include "graphics/Canvas.h"
#include "platform/Translations.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner)
{
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

void TButton::Click()
{
    // The form gets its result before the inherited Click runs, so whatever that calls finds it
    // set and may still change it. With mrNone the form's result is left alone.
    if (ModalResult != mrNone)
        if (TForm* Form = ParentForm()) Form->ModalResult = ModalResult;
    TWinControl::Click();
}

bool TButton::MnemonicPressed()
{
    Click();
    return true;
}

void TButton::DescribeAccessible(vcl::a11y::Description& Into) const
{
    TWinControl::DescribeAccessible(Into);
    Into.Role = vcl::a11y::Role::PushButton;
    Into.States.Set(vcl::a11y::State::Default, Default);
    Into.Mnemonic = Mnemonic();
    Into.Actions.push_back(
        {"click", vcl::Translated("Presses the button"), true, [](TControl& Button) { Button.Click(); }});
}

void TButton::SetDown(bool Value)
{
    if (Value == FDown) return;
    FDown = Value;
    Invalidate();
}

bool TButton::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key != VK_SPACE || !Shift.Empty()) return false;
    Click();
    return true;
}

void TButton::MouseDown(TMouseButton Button, TShiftState, int, int, int)
{
    if (Button != mbLeft) return;
    FMouseHeld = true;
    SetDown(true);
}

void TButton::MouseMove(TShiftState, int X, int Y)
{
    // Dragging off the button raises it and dragging back presses it again, but only during a
    // press that began here.
    if (FMouseHeld) SetDown(ClientRect().Contains({X, Y}));
}

void TButton::MouseUp(TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbLeft || !FMouseHeld) return;
    // The press is ended and the face raised before Click, so a handler that runs long or moves
    // the focus doesn't start from a held button.
    FMouseHeld = false;
    SetDown(false);
    if (ClientRect().Contains({X, Y})) Click();
}

void TButton::DoEnter(bool Keyboard)
{
    TWinControl::DoEnter(Keyboard);
    if (TForm* Form = ParentForm()) Form->InvalidateRect(Form->ClientArea());
}

void TButton::DoExit()
{
    // Losing the focus gives up a press in progress, so a release that comes later makes no click.
    FMouseHeld = false;
    SetDown(false);
    TWinControl::DoExit();
    // The default button's frame follows the focus, so the other buttons repaint too.
    if (TForm* Form = ParentForm()) Form->InvalidateRect(Form->ClientArea());
}

const vcl::PropertyTable& TButton::ClassProperties()
{
    using namespace vcl;
    static const PropertyTable Table(
        &TWinControl::ClassProperties(),
        {
            BooleanProperty<TButton>("Default", [](TButton& C, bool V) { C.Default = V; }),
            BooleanProperty<TButton>("Cancel", [](TButton& C, bool V) { C.Cancel = V; }),
            IntegerProperty<TButton>("ModalResult", [](TButton& C, int V) { C.ModalResult = V; }),
        });
    return Table;
}

bool TButton::ShowsDefaultFrame() const
{
    TForm* Form = ParentForm();
    if (!Form) return Default;
    // A focused button takes the frame from the default one; while another kind of control has the
    // focus, Default decides.
    if (auto* Focused = dynamic_cast<TButton*>(Form->ActiveControl())) return Focused == this;
    return Default;
}

void TButton::Paint(TCanvas& Canvas)
{
    TRect Face = ClientRect();
    Canvas.FillRect(Face, clBtnFace);
    if (ShowsDefaultFrame()) {
        Canvas.FrameRect(Face, cl3DDkShadow);
        Face = Face.Inflate(-1, -1);
    }
    if (FDown)
        Canvas.DrawPressedEdge(Face);
    else
        Canvas.DrawRaisedEdge(Face);
    // At 75 by 25 with the default frame, Face is 1,1 to 74,24 and Content 3,3 to 72,22; pressed,
    // Content moves to 4,4 to 73,23.
    TRect Content = Face.Inflate(-2, -2);
    if (FDown) Content = Content.Offset(1, 1);
    PaintContent(Canvas, Content);
    // Measured from the client rectangle rather than Face, so the dots stay put when the frame
    // appears or the button goes down.
    if (Focused()) Canvas.DrawFocusRect(ClientRect().Inflate(-4, -4));
}

void TButton::PaintCaption(TCanvas& Canvas, int X, int Y) const
{
    if (!Enabled()) {
        // The light copy goes first, one pixel down and right, so the gray text covers all but its
        // edge and looks engraved.
        Canvas.DrawCaption(X + 1, Y + 1, Caption(), clBtnHighlight, true);
        Canvas.DrawCaption(X, Y, Caption(), clGrayText, true);
        return;
    }
    // A font left at clWindowText counts as having no colour of its own.
    Canvas.DrawCaption(X, Y, Caption(), Font().Color == clWindowText ? clBtnText : Font().Color, true);
}

void TButton::PaintContent(TCanvas& Canvas, const TRect& Area)
{
    int X = Area.Left + (Area.Width() - Canvas.CaptionWidth(Caption())) / 2;
    int Y = Area.Top + (Area.Height() - Canvas.TextHeight()) / 2;
    PaintCaption(Canvas, X, Y);
}
