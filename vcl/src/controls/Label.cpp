/*
 * Implements a text label that can size itself to its caption and pass its mnemonic's focus to
 * another control. Changes of text, font, wrapping or auto-size lead to AdjustBounds, which
 * measures the result of Lines. Paint draws those same lines when wrapping, so the measured height
 * and the drawn text agree.
 */
#include "accessibility/Description.h"
#include "classes/PropertyTable.h"
#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"
#include "graphics/Mnemonic.h"
#include "graphics/TextLayout.h"
#include "vcl/StdCtrls.h"

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    AdjustBounds();
}

std::vector<std::string> TLabel::Lines() const
{
    // The mnemonic marker is removed before wrapping, so that it takes up no width in a line.
    std::string Shown = ShowAccelChar ? vcl::StripMnemonic(Caption()).Text : Caption();
    if (FWordWrap) return vcl::WrapText(Font(), Shown, Width());
    return {Shown};
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize) return;
    vcl::FontEngine& Engine = vcl::FontEngine::Instance();
    std::vector<std::string> Shown = Lines();
    int W = Width();
    // Wrapped text keeps the present width, which Lines wrapped it to, and only the height
    // follows: three lines of 16 pixels give 48.
    if (!FWordWrap) W = Engine.TextWidth(Font(), Shown.front());
    SetBounds(Left(), Top(), W, Engine.TextHeight(Font()) * static_cast<int>(Shown.size()));
}

void TLabel::TextChanged()
{
    AdjustBounds();
    Invalidate();
}

void TLabel::FontChanged()
{
    AdjustBounds();
    Invalidate();
}

bool TLabel::MnemonicPressed()
{
    // Returns true only once FocusControl has been asked to take the focus.
    if (!FocusControl || !FocusControl->CanFocus()) return false;
    FocusControl->SetFocus();
    return true;
}

void TLabel::DescribeAccessible(vcl::a11y::Description& Into) const
{
    TGraphicControl::DescribeAccessible(Into);
    Into.Role = vcl::a11y::Role::Label;
    Into.Names = FocusControl;
    // Without accelerator handling an "&" is plain text, so the name is the raw caption and no
    // mnemonic is reported.
    if (!ShowAccelChar) {
        Into.Name = Caption();
        return;
    }
    Into.Mnemonic = Mnemonic();
}

void TLabel::Paint(TCanvas& Canvas)
{
    int LineHeight = Canvas.TextHeight();
    TColor Color = Enabled() ? Font().Color : clGrayText;
    // DrawCaption gets the caption with its marker. The loop below draws stripped lines, so a
    // wrapped label shows no marked letter.
    if (!FWordWrap && ShowAccelChar) return Canvas.DrawCaption(0, 0, Caption(), Color, true);
    int Y = 0;
    for (const std::string& Line : Lines()) {
        Canvas.TextOut(0, Y, Line, Color);
        Y += LineHeight;
    }
}

const vcl::PropertyTable& TLabel::ClassProperties()
{
    using namespace vcl;
    static const PropertyTable Table(
        &TControl::ClassProperties(),
        {
            BooleanProperty<TLabel>("AutoSize", [](TLabel& C, bool V) { C.SetAutoSize(V); }),
            BooleanProperty<TLabel>("WordWrap", [](TLabel& C, bool V) { C.SetWordWrap(V); }),
            BooleanProperty<TLabel>("ShowAccelChar", [](TLabel& C, bool V) { C.ShowAccelChar = V; }),
        });
    return Table;
}
