// Drawing on a form's pixels: rectangles, lines, the classic 3D edges, bitmaps and text.
#pragma once

#include "graphics/PixelView.h"
#include "vcl/Graphics.h"
#include "vcl/Types.h"

#include <climits>
#include <cstdint>
#include <string_view>

namespace vcl {
class ChildPaintScope;
}

// Coordinates are relative to the origin. Every operation is clipped to the clip rectangle
// and to the buffer, whatever the coordinates, so a control can never draw outside what it
// was given. Text is measured and drawn through FontEngine with the Font member.
class TCanvas : public TObject
{
public:
    // Paints on Buffer's memory as it is now: a buffer resized later needs a canvas of its own.
    explicit TCanvas(vcl::PixelView Buffer) : FBuffer(Buffer) {}

    // Controls copy theirs in with Font.Assign before drawing text.
    TFont Font;

    const vcl::PixelView& Buffer() const { return FBuffer; }
    // Where (0, 0) is, in buffer coordinates.
    TPoint Origin() const { return FOrigin; }
    void SetOrigin(TPoint Value) { FOrigin = Value; }
    // What may be drawn on, in buffer coordinates; always inside the buffer. Until it is set,
    // the whole buffer, whatever its size.
    TRect ClipRect() const;
    void SetClipRect(const TRect& Value) { FClip = Value; }

    void Pixel(int X, int Y, TColor Color);
    void FillRect(const TRect& R, TColor Color);
    // A 1-pixel frame along the inside of R.
    void FrameRect(const TRect& R, TColor Color);
    // From (X0, Y0) up to, but not including, (X1, Y1).
    void Line(int X0, int Y0, int X1, int Y1, TColor Color);

    // A button's two-pixel border.
    void DrawRaisedEdge(const TRect& R);
    // The two-pixel border of a pop-up menu, raised with its light side inside.
    void DrawPopupEdge(const TRect& R);
    // An edit box's two-pixel border.
    void DrawSunkenEdge(const TRect& R);
    // The border of a button held down.
    void DrawPressedEdge(const TRect& R);
    // A dotted frame inside R, drawn by inverting: drawing it again removes it.
    void DrawFocusRect(const TRect& R);

    // The Source part of Bitmap with its top-left corner at (X, Y). When Transparent, the
    // bitmap's pixels of its TransparentPixel colour leave the canvas as it is.
    void Draw(int X, int Y, const TBitmap& Bitmap, const TRect& Source, bool Transparent);

    // Y is the top of the text cell; the baseline lies Ascent below it.
    void TextOut(int X, int Y, std::string_view Text, TColor Color);
    int TextWidth(std::string_view Text) const;
    // The cell height: ascent plus descent.
    int TextHeight() const;
    // A caption with "&" mnemonics (see StripMnemonic), the marked character underlined when
    // UnderlineMnemonic is set.
    void DrawCaption(int X, int Y, std::string_view Caption, TColor Color, bool UnderlineMnemonic);
    int CaptionWidth(std::string_view Caption) const;

private:
    friend class vcl::ChildPaintScope;

    TRect ToBuffer(const TRect& R) const;
    void FillArea(const TRect& Area, std::uint32_t Pixel);
    void DrawEdgeRing(const TRect& R, TColor TopLeft, TColor BottomRight);
    void InvertDots(const TRect& Strip, long long ParityX, long long ParityY);

    vcl::PixelView FBuffer;
    TPoint FOrigin;
    TRect FClip{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
};

namespace vcl {

// Paints a child: while the scope lives, (0, 0) is the top-left corner of Bounds (given in the
// canvas's coordinates at the time) and nothing is drawn outside Bounds nor outside what was
// allowed before. The previous origin and clip come back when the scope ends.
class ChildPaintScope
{
public:
    ChildPaintScope(TCanvas& Canvas, const TRect& Bounds);
    ~ChildPaintScope();
    ChildPaintScope(const ChildPaintScope&) = delete;
    ChildPaintScope& operator=(const ChildPaintScope&) = delete;

private:
    TCanvas& FCanvas;
    TPoint FSavedOrigin;
    TRect FSavedClip;
};

} // namespace vcl
