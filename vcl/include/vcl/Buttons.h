// Buttons: the push button with a glyph.
#pragma once

#include "vcl/StdCtrls.h"

enum class TBitBtnKind
{
    bkCustom,
    bkCancel
};
using enum TBitBtnKind;

// A push button that shows a glyph left of its caption. The glyph holds NumGlyphs images
// side by side: normal, then disabled; its bottom-left pixel's colour is transparent.
class TBitBtn : public TButton
{
public:
    explicit TBitBtn(TComponent* AOwner);

    TBitmap& Glyph() { return FGlyph; }
    const TBitmap& Glyph() const { return FGlyph; }
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int Value);

    // A standard kind brings its caption, glyph, result and keys.
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Value);

    // Glyphs grow by whole factors only, so that their pixel art stays crisp: twice as large
    // from 192 pixels per inch, three times from 288, back again when the density falls.
    void ScaleContent(int M, int D) override;

    static const vcl::PropertyTable& ClassProperties();
    const vcl::PropertyTable& Properties() const override { return ClassProperties(); }

protected:
    void PaintContent(TCanvas& Canvas, const TRect& Area) override;

private:
    TBitmap FGlyph;
    // The density the button is scaled to (96 as laid out), and the glyph's factor for it.
    int FPixelsPerInch = 96;
    int FGlyphFactor = 1;
    int FNumGlyphs = 1;
    TBitBtnKind FKind = bkCustom;
};

// Known to layouts by its name (see vcl::RegisterClass).
inline const bool TBitBtnRegistered = vcl::RegisterClass<TBitBtn>("TBitBtn");
