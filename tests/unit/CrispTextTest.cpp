// The interface font is drawn crisp at every density a form is shown at: most of each
// caption's ink is near black, as the classic 8-point system font's stems are whole black
// pixels, and adjacent digits stand apart with a blank column between them.
#include "graphics/Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Face = 0xC0C0C0;
// Of 255: a pixel darker than this on every channel is near black.
constexpr std::uint32_t NearBlack = 40;

// The layouts' font at the heights a form gives it at 96, 120, 144, 168 and 192 pixels per
// inch.
constexpr int Heights[] = {-11, -14, -17, -19, -22};

struct Drawn
{
    vcl::PixelBuffer Buffer;
    int InkPixels = 0;
    int NearBlackPixels = 0;
    std::vector<bool> InkedColumns;
};

Drawn Draw(const std::string& Text, int Height)
{
    Drawn Result;
    Result.Buffer.Resize(200, 40);
    Result.Buffer.Pixels.assign(Result.Buffer.Pixels.size(), Face);
    TCanvas Canvas{Result.Buffer};
    Canvas.Font.Name = "MS Sans Serif";
    Canvas.Font.Height = Height;
    Canvas.TextOut(4, 4, Text, clBlack);
    Result.InkedColumns.assign(static_cast<std::size_t>(Result.Buffer.Width), false);
    for (int Y = 0; Y < Result.Buffer.Height; ++Y)
        for (int X = 0; X < Result.Buffer.Width; ++X) {
            const std::uint32_t Pixel = Result.Buffer.At(X, Y);
            if (Pixel == Face) continue;
            ++Result.InkPixels;
            Result.NearBlackPixels +=
                (Pixel >> 16) < NearBlack && ((Pixel >> 8) & 0xFF) < NearBlack && (Pixel & 0xFF) < NearBlack;
            Result.InkedColumns[static_cast<std::size_t>(X)] = true;
        }
    return Result;
}

// Runs of inked columns, each ended by a blank column.
int InkRuns(const std::vector<bool>& Columns)
{
    int Runs = 0;
    for (std::size_t X = 0; X < Columns.size(); ++X) Runs += Columns[X] && (X == 0 || !Columns[X - 1]);
    return Runs;
}

TEST(CrispText, AtLeastHalfOfEveryCaptionsInkIsNearBlack)
{
    for (const int Height : Heights)
        for (const std::string Caption : {"Run Option", "Option", "OK", "Cancel", "50", "42", "100",
                                          "'abc' is not a valid integer value"}) {
            const Drawn Text = Draw(Caption, Height);
            ASSERT_GT(Text.InkPixels, 0) << Caption << " at " << Height;
            EXPECT_GE(2 * Text.NearBlackPixels, Text.InkPixels)
                << Caption << " at " << Height << ": " << Text.NearBlackPixels << " of " << Text.InkPixels;
        }
}

TEST(CrispText, ABlankColumnStandsBetweenAdjacentDigits)
{
    for (const int Height : Heights)
        for (const std::string Number : {"50", "42", "100", "1234567890"})
            EXPECT_EQ(InkRuns(Draw(Number, Height).InkedColumns), static_cast<int>(Number.size()))
                << Number << " at " << Height;
}

} // namespace
