#include "vcl/Graphics.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vcl {
namespace {

// Layouts may give absurd sizes; they saturate instead of overflowing.
int RoundToInt(double Value)
{
    return static_cast<int>(std::clamp(std::round(Value), double{-INT_MAX}, double{INT_MAX}));
}

} // namespace
} // namespace vcl

// A point is 1/72 inch. A positive Height is a cell height rather than a character height; it
// is converted the same way, which overstates the size by the internal leading.
int TFont::Size() const
{
    return vcl::RoundToInt(std::abs(static_cast<double>(Height)) * 72.0 / PixelsPerInch);
}

void TFont::SetSize(int Points)
{
    Height = -vcl::RoundToInt(static_cast<double>(Points) * PixelsPerInch / 72.0);
}

void TFont::Assign(const TFont& Source)
{
    Name = Source.Name;
    Height = Source.Height;
    Charset = Source.Charset;
    Color = Source.Color;
    Style = Source.Style;
    PixelsPerInch = Source.PixelsPerInch;
}
