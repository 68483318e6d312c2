#include "graphics/Canvas.h"

#include "graphics/Blend.h"
#include "graphics/FontEngine.h"
#include "graphics/Mnemonic.h"
#include "system/Graphemes.h"

#include <algorithm>
#include <cstdlib>

namespace {

int ClampToInt(long long Value)
{
    return static_cast<int>(std::clamp<long long>(Value, INT_MIN, INT_MAX));
}

TRect ClampedRect(long long Left, long long Top, long long Right, long long Bottom)
{
    return {ClampToInt(Left), ClampToInt(Top), ClampToInt(Right), ClampToInt(Bottom)};
}

// Shrinking an empty rectangle could overflow at the ends of the int range.
TRect Shrunk(const TRect& R)
{
    return R.IsEmpty() ? TRect{} : R.Inflate(-1, -1);
}

// The nearest integer to Numerator * Factor / Denominator, halves rounded down as the classic
// error-term form of Bresenham's algorithm does; Numerator < Denominator and Factor <=
// Denominator, both below 2^32, so the product fits.
unsigned long long RoundedRatio(unsigned long long Numerator, unsigned long long Factor,
                                unsigned long long Denominator)
{
    const unsigned long long Product = Numerator * Factor;
    return Product / Denominator + (2 * (Product % Denominator) > Denominator ? 1 : 0);
}

// A colour glyph is drawn in its own colours, any other in the text's.
std::uint32_t InkOf(const vcl::GlyphImage& Glyph, int X, int Y, std::uint32_t TextInk)
{
    return Glyph.Colour.empty() ? TextInk : Glyph.Colour[static_cast<std::size_t>(Y * Glyph.Width + X)];
}

vcl::FontEngine& Engine()
{
    return vcl::FontEngine::Instance();
}

} // namespace

TRect TCanvas::ClipRect() const
{
    return FClip.Intersect({0, 0, FBuffer.Width, FBuffer.Height});
}

TRect TCanvas::ToBuffer(const TRect& R) const
{
    return ClampedRect(static_cast<long long>(R.Left) + FOrigin.X, static_cast<long long>(R.Top) + FOrigin.Y,
                       static_cast<long long>(R.Right) + FOrigin.X,
                       static_cast<long long>(R.Bottom) + FOrigin.Y);
}

void TCanvas::FillArea(const TRect& Area, std::uint32_t Pixel)
{
    const TRect Visible = Area.Intersect(ClipRect());
    for (int Y = Visible.Top; Y < Visible.Bottom; ++Y)
        std::fill(FBuffer.Row(Y) + Visible.Left, FBuffer.Row(Y) + Visible.Right, Pixel);
}

void TCanvas::Pixel(int X, int Y, TColor Color)
{
    const long long BufferX = static_cast<long long>(X) + FOrigin.X;
    const long long BufferY = static_cast<long long>(Y) + FOrigin.Y;
    FillArea(ClampedRect(BufferX, BufferY, BufferX + 1, BufferY + 1), ColorToPixel(Color));
}

void TCanvas::FillRect(const TRect& R, TColor Color)
{
    FillArea(ToBuffer(R), ColorToPixel(Color));
}

void TCanvas::FrameRect(const TRect& R, TColor Color)
{
    if (R.IsEmpty()) return;
    FillRect({R.Left, R.Top, R.Right, R.Top + 1}, Color);
    FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom}, Color);
    FillRect({R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1}, Color);
    FillRect({R.Right - 1, R.Top + 1, R.Right, R.Bottom - 1}, Color);
}

// The pixels are those of Bresenham's algorithm: step I along the major axis moves the minor
// axis by I * Minor / Major rounded to the nearest. Computing each step directly lets the loop
// run over the clipped part only, however far away the end points are.
void TCanvas::Line(int X0, int Y0, int X1, int Y1, TColor Color)
{
    const std::uint32_t Pixel = ColorToPixel(Color);
    const TRect Clip = ClipRect();
    const long long DX = static_cast<long long>(X1) - X0;
    const long long DY = static_cast<long long>(Y1) - Y0;
    const bool AlongX = std::llabs(DX) >= std::llabs(DY);
    const long long Major = AlongX ? DX : DY;
    const long long Minor = AlongX ? DY : DX;
    const long long MajorStart =
        AlongX ? static_cast<long long>(X0) + FOrigin.X : static_cast<long long>(Y0) + FOrigin.Y;
    const long long MinorStart =
        AlongX ? static_cast<long long>(Y0) + FOrigin.Y : static_cast<long long>(X0) + FOrigin.X;
    const long long MajorSign = Major < 0 ? -1 : 1;
    const long long MinorSign = Minor < 0 ? -1 : 1;
    const long long Steps = std::llabs(Major);

    const long long Low = AlongX ? Clip.Left : Clip.Top;
    const long long High = (AlongX ? Clip.Right : Clip.Bottom) - 1;
    const long long First = std::max(0LL, MajorSign > 0 ? Low - MajorStart : MajorStart - High);
    const long long Last = std::min(Steps - 1, MajorSign > 0 ? High - MajorStart : MajorStart - Low);
    for (long long I = First; I <= Last; ++I) {
        const long long Across =
            MinorStart + MinorSign * static_cast<long long>(
                                         RoundedRatio(static_cast<unsigned long long>(I),
                                                      static_cast<unsigned long long>(std::llabs(Minor)),
                                                      static_cast<unsigned long long>(Steps)));
        const long long Along = MajorStart + MajorSign * I;
        const long long X = AlongX ? Along : Across;
        const long long Y = AlongX ? Across : Along;
        if (X >= Clip.Left && X < Clip.Right && Y >= Clip.Top && Y < Clip.Bottom)
            FBuffer.Row(static_cast<int>(Y))[X] = Pixel;
    }
}

// The top-left colour runs along the top and left sides; the bottom-right colour takes the
// bottom and right sides with all three corners they touch, as the classic look has it.
void TCanvas::DrawEdgeRing(const TRect& R, TColor TopLeft, TColor BottomRight)
{
    if (R.IsEmpty()) return;
    FillRect({R.Left, R.Top, R.Right - 1, R.Top + 1}, TopLeft);
    FillRect({R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1}, TopLeft);
    FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom}, BottomRight);
    FillRect({R.Right - 1, R.Top, R.Right, R.Bottom - 1}, BottomRight);
}

void TCanvas::DrawRaisedEdge(const TRect& R)
{
    DrawEdgeRing(R, clBtnHighlight, cl3DDkShadow);
    DrawEdgeRing(Shrunk(R), cl3DLight, clBtnShadow);
}

void TCanvas::DrawPopupEdge(const TRect& R)
{
    DrawEdgeRing(R, cl3DLight, cl3DDkShadow);
    DrawEdgeRing(Shrunk(R), clBtnHighlight, clBtnShadow);
}

void TCanvas::DrawSunkenEdge(const TRect& R)
{
    DrawEdgeRing(R, clBtnShadow, clBtnHighlight);
    DrawEdgeRing(Shrunk(R), cl3DDkShadow, cl3DLight);
}

void TCanvas::DrawPressedEdge(const TRect& R)
{
    FrameRect(R, cl3DDkShadow);
    FrameRect(Shrunk(R), clBtnShadow);
}

// Inverts the pixels of Strip whose distance from (ParityX, ParityY), both in buffer
// coordinates, is even, so the dots of all four sides form one pattern.
void TCanvas::InvertDots(const TRect& Strip, long long ParityX, long long ParityY)
{
    const TRect Visible = ToBuffer(Strip).Intersect(ClipRect());
    for (int Y = Visible.Top; Y < Visible.Bottom; ++Y)
        for (int X = Visible.Left; X < Visible.Right; ++X)
            if ((X - ParityX + Y - ParityY) % 2 == 0) FBuffer.Row(Y)[X] ^= 0xFFFFFF;
}

// Each pixel of the frame is visited once, so the inversion is undone by drawing again.
void TCanvas::DrawFocusRect(const TRect& R)
{
    if (R.IsEmpty()) return;
    const long long ParityX = static_cast<long long>(R.Left) + FOrigin.X;
    const long long ParityY = static_cast<long long>(R.Top) + FOrigin.Y;
    InvertDots({R.Left, R.Top, R.Right, R.Top + 1}, ParityX, ParityY);
    if (R.Bottom - 1 > R.Top) InvertDots({R.Left, R.Bottom - 1, R.Right, R.Bottom}, ParityX, ParityY);
    InvertDots({R.Left, R.Top + 1, R.Left + 1, R.Bottom - 1}, ParityX, ParityY);
    if (R.Right - 1 > R.Left) InvertDots({R.Right - 1, R.Top + 1, R.Right, R.Bottom - 1}, ParityX, ParityY);
}

void TCanvas::Draw(int X, int Y, const TBitmap& Bitmap, const TRect& Source, bool Transparent)
{
    const TRect Part = Source.Intersect({0, 0, Bitmap.Width(), Bitmap.Height()});
    if (Part.IsEmpty()) return;
    // Where the bitmap's pixel (0, 0) lands in the buffer.
    const long long BitmapX = static_cast<long long>(X) + FOrigin.X - Source.Left;
    const long long BitmapY = static_cast<long long>(Y) + FOrigin.Y - Source.Top;
    const TRect Visible =
        ClampedRect(BitmapX + Part.Left, BitmapY + Part.Top, BitmapX + Part.Right, BitmapY + Part.Bottom)
            .Intersect(ClipRect());
    const std::uint32_t Skipped = Bitmap.TransparentPixel();
    for (int DestY = Visible.Top; DestY < Visible.Bottom; ++DestY) {
        std::uint32_t* Row = FBuffer.Row(DestY);
        for (int DestX = Visible.Left; DestX < Visible.Right; ++DestX) {
            const std::uint32_t Pixel =
                Bitmap.Pixel(static_cast<int>(DestX - BitmapX), static_cast<int>(DestY - BitmapY));
            if (!Transparent || Pixel != Skipped) Row[DestX] = Pixel;
        }
    }
}

void TCanvas::TextOut(int X, int Y, std::string_view Text, TColor Color)
{
    const TRect Clip = ClipRect();
    if (Clip.IsEmpty()) return;
    const std::uint32_t Ink = ColorToPixel(Color);
    const long long PenStart = static_cast<long long>(X) + FOrigin.X;
    const long long Baseline = static_cast<long long>(Y) + FOrigin.Y + Engine().Ascent(Font);
    // Glyphs left or right of the clip are neither rendered nor visited: a long text costs
    // what shows of it, plus a walk over the advances of the rest.
    const vcl::PenWindow Window{ClampToInt(Clip.Left - PenStart), ClampToInt(Clip.Right - PenStart)};
    Engine().ForEachGlyph(
        Font, Text,
        [&](const vcl::GlyphImage& Glyph, int Pen, int Rise, std::size_t) {
            const long long Left = PenStart + Pen + Glyph.Left;
            const long long Top = Baseline - Rise - Glyph.Top;
            const TRect Visible =
                ClampedRect(Left, Top, Left + Glyph.Width, Top + Glyph.Rows).Intersect(Clip);
            for (int DestY = Visible.Top; DestY < Visible.Bottom; ++DestY) {
                std::uint32_t* Row = FBuffer.Row(DestY);
                for (int DestX = Visible.Left; DestX < Visible.Right; ++DestX) {
                    const int GlyphX = static_cast<int>(DestX - Left);
                    const int GlyphY = static_cast<int>(DestY - Top);
                    const unsigned Coverage = Glyph.At(GlyphX, GlyphY);
                    if (Coverage != 0)
                        Row[DestX] = vcl::Blend(Row[DestX], InkOf(Glyph, GlyphX, GlyphY, Ink), Coverage);
                }
            }
        },
        Window);
}

int TCanvas::TextWidth(std::string_view Text) const
{
    return Engine().TextWidth(Font, Text);
}

int TCanvas::TextHeight() const
{
    return Engine().TextHeight(Font);
}

void TCanvas::DrawCaption(int X, int Y, std::string_view Caption, TColor Color, bool UnderlineMnemonic)
{
    const vcl::ShownCaption Shown = vcl::StripMnemonic(Caption);
    TextOut(X, Y, Shown.Text, Color);
    if (!UnderlineMnemonic || !Shown.Mnemonic) return;

    // The marked byte may sit inside a cluster that the markers had split; that cluster is
    // underlined where its glyphs show, which in text read right to left is not after what
    // precedes it.
    const std::string_view Text = Shown.Text;
    const std::size_t Start = vcl::ClusterStart(Text, *Shown.Mnemonic);
    const long long Row =
        static_cast<long long>(Y) + FOrigin.Y + Engine().Ascent(Font) + Engine().UnderlinePosition(Font);
    const long long Pen = static_cast<long long>(X) + FOrigin.X;
    for (const vcl::TextSpan& Span : Engine().Spans(Font, Text, Start, vcl::NextCluster(Text, Start)))
        FillArea(ClampedRect(Pen + Span.Left, Row, Pen + Span.Right, Row + 1), ColorToPixel(Color));
}

int TCanvas::CaptionWidth(std::string_view Caption) const
{
    return Engine().TextWidth(Font, vcl::StripMnemonic(Caption).Text);
}

namespace vcl {

ChildPaintScope::ChildPaintScope(TCanvas& Canvas, const TRect& Bounds)
    : FCanvas(Canvas), FSavedOrigin(Canvas.FOrigin), FSavedClip(Canvas.FClip)
{
    const TRect Area = Canvas.ToBuffer(Bounds);
    Canvas.FClip = Canvas.FClip.Intersect(Area);
    Canvas.FOrigin = {Area.Left, Area.Top};
}

ChildPaintScope::~ChildPaintScope()
{
    FCanvas.FOrigin = FSavedOrigin;
    FCanvas.FClip = FSavedClip;
}

} // namespace vcl
