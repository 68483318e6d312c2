/*
 * Checks the conversion between a font's Height in pixels and its size in points, which depends on
 * PixelsPerInch with 72 points to the inch, and that Assign copies a font. Two helpers each build
 * a fresh font and convert in one direction; chained, they give the round trip.
 */
#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int SizeOf(int Height, int PixelsPerInch)
{
    TFont Font;
    Font.Height = Height;
    Font.PixelsPerInch = PixelsPerInch;
    return Font.Size();
}

int HeightFor(int Points, int PixelsPerInch)
{
    TFont Font;
    // Must come before SetSize, which works out Height from the density.
    Font.PixelsPerInch = PixelsPerInch;
    Font.SetSize(Points);
    return Font.Height;
}

TEST(FontTest, SizeRoundsThePointsOfTheHeight)
{
    // At 96 pixels per inch, 11 pixels are 8.25 points and round to 8; 13 are 9.75 and round to
    // 10, whatever the sign.
    const struct
    {
        int Height;
        int PixelsPerInch;
        int Points;
    } Cases[] = {
        {-11, 96, 8}, {-13, 96, 10}, {-16, 96, 12}, {-12, 96, 9},  {-11, 120, 7},
        {-1, 96, 1},  {0, 96, 0},    {13, 96, 10},  {-24, 72, 24},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE("height " + std::to_string(Case.Height) + " at " + std::to_string(Case.PixelsPerInch));
        EXPECT_EQ(SizeOf(Case.Height, Case.PixelsPerInch), Case.Points);
    }
}

TEST(FontTest, SetSizeGivesTheNegativeCharacterHeight)
{
    const struct
    {
        int Points;
        int PixelsPerInch;
        int Height;
    } Cases[] = {
        {8, 96, -11}, {10, 96, -13}, {12, 96, -16}, {9, 96, -12}, {8, 120, -13}, {8, 144, -16}, {0, 96, 0},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Points) + " points at " + std::to_string(Case.PixelsPerInch));
        EXPECT_EQ(HeightFor(Case.Points, Case.PixelsPerInch), Case.Height);
    }
}

TEST(FontTest, SizesSurviveTheRoundTripAtCommonDensities)
{
    // Rounding to whole pixels errs by at most half a pixel, 0.375 points at 96, so rounding back
    // finds the same size.
    for (const int PixelsPerInch : {96, 120, 144}) {
        for (int Points = 1; Points <= 72; ++Points) {
            EXPECT_EQ(SizeOf(HeightFor(Points, PixelsPerInch), PixelsPerInch), Points)
                << Points << " points at " << PixelsPerInch;
        }
    }
}

TEST(FontTest, AssignCopiesEveryField)
{
    // A value equal to a fresh font's would pass the checks without being copied.
    TFont Source;
    Source.Name = "Arial";
    Source.Height = -15;
    Source.Charset = 128;
    Source.Color = clRed;
    Source.Style = {fsBold, fsUnderline};
    Source.PixelsPerInch = 120;
    TFont Copy;
    Copy.Assign(Source);
    EXPECT_EQ(Copy.Name, "Arial");
    EXPECT_EQ(Copy.Height, -15);
    EXPECT_EQ(Copy.Charset, 128);
    EXPECT_EQ(Copy.Color, clRed);
    EXPECT_EQ(Copy.Style, (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(Copy.PixelsPerInch, 120);
}

} // namespace
