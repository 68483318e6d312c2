/*
 * Shrinks a colour bitmap by averaging blocks of its pixels. For each output pixel,
 * CopyScaledColour finds the source block with SourceStart, has SumArea add it up, and turns the
 * sums into one coverage value and one colour. Colours are summed while still premultiplied and
 * divided by alpha only at the end, so transparent pixels lend no tint.
 */
#include "platform/linux/fonts/ColourGlyph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vcl {

namespace {

struct Sums
{
    double Blue = 0, Green = 0, Red = 0, Alpha = 0;
    int Count = 0;
};

// The sums of the source pixels from [X0, X1) x [Y0, Y1).
Sums SumArea(const FT_Bitmap& Bitmap, int X0, int X1, int Y0, int Y1)
{
    Sums Total;
    for (int Y = Y0; Y < Y1; ++Y) {
        // The pitch is the step between rows in bytes, which can differ from four times the width.
        const unsigned char* Row = Bitmap.buffer + static_cast<std::ptrdiff_t>(Y) * Bitmap.pitch;
        for (int X = X0; X < X1; ++X) {
            const unsigned char* Pixel = Row + 4 * X;
            Total.Blue += Pixel[0];
            Total.Green += Pixel[1];
            Total.Red += Pixel[2];
            Total.Alpha += Pixel[3];
            ++Total.Count;
        }
    }
    return Total;
}

// Undoes the premultiplication; AlphaSum must not be 0. Sums of 128 and 256 give 127.5, rounded to
// 128.
std::uint32_t Channel(double PremultipliedSum, double AlphaSum)
{
    return static_cast<std::uint32_t>(std::clamp(std::lround(255.0 * PremultipliedSum / AlphaSum), 0L, 255L));
}

// The first source pixel of the output pixel At, along an axis of Length source pixels.
int SourceStart(int At, double Scale, int Length)
{
    return std::min(static_cast<int>(std::floor(At / Scale)), Length);
}

} // namespace

void CopyScaledColour(const FT_Bitmap& Bitmap, int Left, int Top, double Scale, GlyphImage& Glyph)
{
    const int SourceWidth = static_cast<int>(Bitmap.width);
    const int SourceRows = static_cast<int>(Bitmap.rows);
    Glyph.Width = std::max(1, static_cast<int>(std::lround(SourceWidth * Scale)));
    Glyph.Rows = std::max(1, static_cast<int>(std::lround(SourceRows * Scale)));
    Glyph.Left = static_cast<int>(std::lround(Left * Scale));
    Glyph.Top = static_cast<int>(std::lround(Top * Scale));
    const std::size_t Pixels = static_cast<std::size_t>(Glyph.Width) * static_cast<std::size_t>(Glyph.Rows);
    Glyph.Coverage.assign(Pixels, 0);
    Glyph.Colour.assign(Pixels, 0);
    for (int Y = 0; Y < Glyph.Rows; ++Y) {
        const int Y0 = SourceStart(Y, Scale, SourceRows);
        // Each block gets at least one row while any are left, and none past the end: four rows at
        // Scale 0.4 split into 0 to 2 and 2 to 4.
        const int Y1 = std::max(SourceStart(Y + 1, Scale, SourceRows), std::min(Y0 + 1, SourceRows));
        for (int X = 0; X < Glyph.Width; ++X) {
            const int X0 = SourceStart(X, Scale, SourceWidth);
            const int X1 = std::max(SourceStart(X + 1, Scale, SourceWidth), std::min(X0 + 1, SourceWidth));
            const Sums Area = SumArea(Bitmap, X0, X1, Y0, Y1);
            // An empty or fully transparent block keeps the zeros assigned above, which also
            // avoids dividing by zero.
            if (Area.Count == 0 || Area.Alpha == 0) continue;
            const std::size_t At = static_cast<std::size_t>(Y * Glyph.Width + X);
            Glyph.Coverage[At] = static_cast<std::uint8_t>(std::lround(Area.Alpha / Area.Count));
            Glyph.Colour[At] = Channel(Area.Red, Area.Alpha) << 16 | Channel(Area.Green, Area.Alpha) << 8 |
                               Channel(Area.Blue, Area.Alpha);
        }
    }
}

} // namespace vcl
