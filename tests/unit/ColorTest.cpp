/*
 * Checks how TColor values resolve to plain colours, how they become buffer pixels, and how colour
 * names are looked up. A TColor holds red in its lowest byte and a pixel holds blue there, so the
 * conversion swaps the two. System colours are an index combined with clSystemColor and must be
 * resolved before their channels mean anything.
 */
#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The brightness a user sees, of 255.
int Lightness(TColor Color)
{
    // A system colour carries an index and not channels, so it is resolved first.
    const TColor Rgb = ColorToRGB(Color);
    // The weights add up to 100, which keeps the result within 0 to 255: clSilver, with 192 in
    // each channel, gives 192.
    return ((Rgb & 0xFF) * 30 + ((Rgb >> 8) & 0xFF) * 59 + ((Rgb >> 16) & 0xFF) * 11) / 100;
}

// What the system colours are for: a raised edge lit from the top left, and text that stands
// out from what it is drawn on.
TEST(ColorTest, SystemColorsMakeTheClassicGreySchemeWork)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), clSilver);
    EXPECT_GT(Lightness(clBtnHighlight), Lightness(clBtnFace));
    EXPECT_GE(Lightness(cl3DLight), Lightness(clBtnFace));
    EXPECT_LT(Lightness(clBtnShadow), Lightness(clBtnFace));
    EXPECT_LT(Lightness(cl3DDkShadow), Lightness(clBtnShadow));
    const struct
    {
        TColor Text;
        TColor Background;
    } Readable[] = {
        {clWindowText, clWindow},         {clBtnText, clBtnFace}, {clHighlightText, clHighlight},
        {clCaptionText, clActiveCaption}, {clInfoText, clInfoBk}, {clMenuText, clMenu},
        {clGrayText, clBtnFace},
    };
    // The absolute difference accepts dark text on light ground as well as light on dark.
    for (const auto& Pair : Readable)
        EXPECT_GE(std::abs(Lightness(Pair.Text) - Lightness(Pair.Background)), 60)
            << std::hex << Pair.Text << " on " << Pair.Background;
    EXPECT_GT(Lightness(clGrayText), Lightness(clBtnText)) << "disabled text is greyed";
    // Uses the index of clInfoBk as the last one. No bit above the 24 colour bits may remain in a
    // resolved colour.
    for (int Index = 0; Index <= (clInfoBk & 0xFF); ++Index)
        EXPECT_EQ(ColorToRGB(clSystemColor | Index) & ~0xFFFFFF, 0) << "a plain colour for " << Index;
}

TEST(ColorTest, PlainColorsPassAndUnknownSystemColorsAreBlack)
{
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
    EXPECT_EQ(ColorToRGB(clOlive), clOlive);
    // The index must be compared with its higher bits included: cutting 0x100 | 15 down to its low
    // byte would turn it into index 15.
    for (const TColor Unknown : {clSystemColor | 25, clSystemColor | 0xFF, clSystemColor | 0x100 | 15, -1})
        EXPECT_EQ(ColorToRGB(Unknown), clBlack) << std::hex << Unknown;
}

TEST(ColorTest, PixelsSwapRedAndBlue)
{
    EXPECT_EQ(ColorToPixel(0x123456), 0x563412u);
    EXPECT_EQ(ColorToPixel(clRed), 0xFF0000u);
    EXPECT_EQ(ColorToPixel(clNavy), 0x000080u);
    // Shows that system colours are resolved before the swap.
    EXPECT_EQ(ColorToPixel(clInfoBk), 0xFFFFE1u);
    EXPECT_EQ(ColorToPixel(clHighlight), 0x000080u);
}

TEST(ColorTest, NamesResolveWhateverTheirCase)
{
    const struct
    {
        const char* Name;
        TColor Color;
    } Cases[] = {
        {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}, // as layouts write them
        {"clOlive", clOlive},     {"clWhite", clWhite},
        {"clInfoBk", clInfoBk},   {"cl3DDkShadow", cl3DDkShadow},
        {"CLBTNFACE", clBtnFace}, {"clwindowtext", clWindowText},
        {"ClReD", clRed},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A start value that none of the cases expects, so a lookup that returns true without
        // storing a colour fails.
        TColor Color = 0x5A5A5A;
        EXPECT_TRUE(IdentToColor(Case.Name, Color));
        EXPECT_EQ(Color, Case.Color);
    }
}

TEST(ColorTest, IdentToColorRefusesOtherNames)
{
    // Near misses: a bare prefix, a letter too few or too many, no prefix, and a leading space,
    // which is not trimmed.
    for (const char* Name :
         {"", "cl", "clNone", "clBtnFac", "clBtnFaceX", "BtnFace", "clSystemColor", " clRed"}) {
        SCOPED_TRACE(Name);
        TColor Color = 0x5A5A5A;
        EXPECT_FALSE(IdentToColor(Name, Color));
        // A refused name must leave the caller's colour as it was.
        EXPECT_EQ(Color, 0x5A5A5A);
    }
}

} // namespace
