// How a surface's pixels relate to the compositor's logical units at its scale, kept in
// 120ths as fractional-scale-v1 sends it (150 is 1.25; an integer buffer scale N is 120 N).
// The window is drawn at the output's own pixels, at 96 pixels per inch times the scale. Its
// logical size is the pixel size divided by the scale, rounded up to a whole number of units
// that the scale maps to whole pixels (at 1.25, four units are five pixels), so that the
// compositor shows the buffer pixel for pixel; the picture is widened to that buffer.
#pragma once

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vcl {

struct WaylandScale
{
    int Fraction = 120;

    static WaylandScale FromInteger(int Factor) { return {120 * Factor}; }
    // The scale of an output whose longer side is ModePixels in its mode and LogicalUnits in
    // the compositor's layout (xdg-output), to the nearest 120th, between 1 and 4.
    static WaylandScale OfOutput(int ModePixels, int LogicalUnits)
    {
        if (ModePixels <= 0 || LogicalUnits <= 0) return {120};
        const long Fraction = (ModePixels * 120L + LogicalUnits / 2) / LogicalUnits;
        return {static_cast<int>(std::clamp(Fraction, 120L, 480L))};
    }
    bool operator==(const WaylandScale&) const = default;

    int PixelsPerInch() const { return Fraction * 96 / 120; }
    // The buffer scale of a compositor without fractional scales: whole scales only.
    int Integer() const { return (Fraction + 119) / 120; }
    // The fewest logical units that are whole pixels at the scale.
    int Step() const { return 120 / std::gcd(Fraction, 120); }
    // A length in pixels as a logical one, rounded up to whole steps so that the pixels fit.
    int ToLogical(int Pixels) const
    {
        const int Units = (Pixels * 120 + Fraction - 1) / Fraction;
        return (Units + Step() - 1) / Step() * Step();
    }
    // A logical length in pixels, to the nearest.
    int ToPixels(int Logical) const { return (Logical * Fraction + 60) / 120; }
    // The pixels a picture of Pixels takes in the buffer: whole logical units' worth.
    int Padded(int Pixels) const { return ToPixels(ToLogical(Pixels)); }
    // A logical position (pointer coordinates) at the pixel it falls in.
    int PixelAt(double Logical) const { return static_cast<int>(std::floor(Logical * Fraction / 120)); }
    // A pixel position as the logical one it lies in.
    int LogicalAt(int Pixel) const { return Pixel * 120 / Fraction; }
};

} // namespace vcl
