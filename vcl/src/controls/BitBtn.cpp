#include "classes/PropertyTable.h"
#include "forms/Scaling.h"
#include "graphics/Canvas.h"
#include "graphics/StockImages.h"
#include "platform/Translations.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"

namespace {

// The room the content has across the button: inside the focus rectangle (four pixels in),
// clear of its dots by a pixel and by two more at 96 pixels per inch.
int ContentRoom(const TControl& Button)
{
    constexpr int FocusInset = 4;
    const int Clear = 1 + vcl::ScaleRounded(2, Screen->PixelsPerInch(), 96);
    return Button.ClientRect().Inflate(-(FocusInset + Clear), 0).Width();
}

} // namespace

#include <algorithm>

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

void TBitBtn::SetNumGlyphs(int Value)
{
    if (Value < 1 || Value > 4) throw EReadError("NumGlyphs must be between 1 and 4");
    FNumGlyphs = Value;
    Invalidate();
}

void TBitBtn::SetKind(TBitBtnKind Value)
{
    FKind = Value;
    switch (Value) {
    case bkCustom:
        return;
    case bkCancel:
        Caption = vcl::Translated("Cancel");
        ModalResult = mrCancel;
        Cancel = true;
        FGlyph.Assign(vcl::CancelGlyph());
        break;
    }
    FNumGlyphs = 2;
    Invalidate();
}

void TBitBtn::ScaleContent(int M, int D)
{
    if (M <= 0 || D <= 0) return;
    FPixelsPerInch = vcl::ScaleRounded(FPixelsPerInch, M, D);
    const int Factor = std::max(FPixelsPerInch / 96, 1);
    if (Factor == FGlyphFactor) return;
    FGlyph.Reduce(FGlyphFactor);
    FGlyph.Enlarge(Factor);
    FGlyphFactor = Factor;
}

const vcl::PropertyTable& TBitBtn::ClassProperties()
{
    using namespace vcl;
    static const PropertyTable Table(
        &TButton::ClassProperties(),
        {
            ObjectProperty<TBitBtn, TBitmap>("Glyph", &TBitBtn::Glyph),
            IntegerProperty<TBitBtn>("NumGlyphs", [](TBitBtn& C, int V) { C.SetNumGlyphs(V); }),
            Property<TBitBtn>(
                "Kind",
                [](const LayoutValue& V) {
                    return AsEnum<TBitBtnKind>(V, {"bkCustom", "bkCancel"});
                },
                [](TBitBtn& C, TBitBtnKind V) { C.SetKind(V); }),
        });
    return Table;
}

// The room the content has across the button: inside the focus rectangle (four pixels in),
// clear of its dots by a pixel and by two more at 96 pixels per inch.
void TBitBtn::PaintContent(TCanvas& Canvas, const TRect& Area)
{
    constexpr int Spacing = 4;
    int GlyphWidth = FGlyph.Empty() ? 0 : FGlyph.Width() / FNumGlyphs;
    int GlyphHeight = FGlyph.Height();
    int TextWidth = Caption().empty() ? 0 : Canvas.CaptionWidth(Caption());
    // The caption a kind brings is the layer's, in the user's language, which may be longer
    // than the layout was made for ("Abbrechen", "キャンセル" for Cancel): the glyph gives way
    // to it rather than have it cut. A layout's own caption stays as the layout sized it.
    const bool KindsCaption = FKind != bkCustom;
    if (KindsCaption && TextWidth > 0 && GlyphWidth + Spacing + TextWidth > ContentRoom(*this))
        GlyphWidth = 0;
    int Gap = GlyphWidth > 0 && TextWidth > 0 ? Spacing : 0;
    int X = Area.Left + (Area.Width() - GlyphWidth - Gap - TextWidth) / 2;
    if (GlyphWidth > 0) {
        int Image = !Enabled() && FNumGlyphs > 1 ? 1 : 0;
        TRect Source = Bounds(Image * GlyphWidth, 0, GlyphWidth, GlyphHeight);
        Canvas.Draw(X, Area.Top + (Area.Height() - GlyphHeight) / 2, FGlyph, Source, true);
    }
    if (TextWidth > 0)
        PaintCaption(Canvas, X + GlyphWidth + Gap, Area.Top + (Area.Height() - Canvas.TextHeight()) / 2);
}
