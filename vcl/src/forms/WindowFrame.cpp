/*
 * Lays out, paints and hit-tests the classic frame of a window. GeometryOf turns a surface's look,
 * the density and the window's size into the rectangles of the bar, the boxes and the icon.
 * PaintFrame and HitFrame both start from it, so a click lands on the part that was drawn there.
 * FramedPicture paints a frame into a new buffer and copies the client's pixels inside it, while
 * ClassicFrames offers the same functions through the FramePainter interface. No state is kept
 * between calls.
 */
#include "forms/WindowFrame.h"

#include "forms/FrameMetrics.h"
#include "forms/Scaling.h"
#include "graphics/Blend.h"
#include "graphics/Canvas.h"

#include <algorithm>
#include <cstring>

namespace vcl {
namespace {

// The classic caption bar's parts at 96 pixels per inch: the bar leaves one line of face
// below it, boxes are 16 x 14 two pixels in from the bar's right end, the close box stands
// two pixels apart from the others, the icon is 16 x 16.
constexpr int BarHeight = 18;
constexpr int BoxWidth = 16;
constexpr int BoxHeight = 14;
constexpr int BoxInset = 2;
constexpr int IconSide = 16;
constexpr int CaptionGap = 2;
constexpr int CornerLength = 16;
constexpr int CaptionFontHeight = -11;

// The frame's parts in window pixels. A part the window does not have is recognised by its empty
// rectangle.
struct FrameGeometry
{
    FrameMetrics Metrics;
    TRect Bar;
    TRect SystemMenu;
    TRect Minimize;
    TRect Maximize;
    TRect Close;
};

// A length at 96 pixels per inch at the window's density, by the layouts' rounding rule.
int Scaled(int Pixels, int PixelsPerInch)
{
    return ScaleRounded(Pixels, PixelsPerInch, 96);
}

// For a sizeable window 200 pixels wide with all boxes, at 96 pixels per inch: Edge is 4, Bar {4,
// 4, 196, 22} and Close {178, 6, 194, 20}. Right then moves to 176, which puts Maximize at {160,
// 6, 176, 20} and Minimize at {144, 6, 160, 20}, touching it.
FrameGeometry GeometryOf(const SurfaceSpec& Look, int Ppi, TSize Window)
{
    FrameGeometry G;
    G.Metrics = FrameOfSurface(Look, Ppi);
    // The border is equally wide on all sides, so Left also gives its width at the top, where
    // Metrics.Top has the caption added.
    const int Edge = G.Metrics.Left;
    const int Inset = Scaled(BoxInset, Ppi), Width = Scaled(BoxWidth, Ppi);
    G.Bar = {Edge, Edge, Window.cx - Edge, Edge + Scaled(BarHeight, Ppi)};
    const int BoxTop = G.Bar.Top + Inset;
    int Right = G.Bar.Right - Inset;
    if (Look.CloseBox) {
        G.Close = {Right - Width, BoxTop, Right, BoxTop + Scaled(BoxHeight, Ppi)};
        Right = G.Close.Left - Inset;
    }
    // Either box brings both places; PaintCaptionBar draws the one not asked for as disabled.
    if (Look.MaximizeBox || Look.MinimizeBox) {
        G.Maximize = {Right - Width, BoxTop, Right, BoxTop + Scaled(BoxHeight, Ppi)};
        G.Minimize = G.Maximize.Offset(-Width, 0);
    }
    const int Line = Scaled(1, Ppi);
    // Dialogs and windows without a close box show no icon. The icon stands one line in from the
    // bar's corner, which leaves a line below it as well: 1 + 16 + 1 = 18.
    if (Look.CloseBox && !Look.Dialog)
        G.SystemMenu =
            Bounds(G.Bar.Left + Line, G.Bar.Top + Line, Scaled(IconSide, Ppi), Scaled(IconSide, Ppi));
    return G;
}

// A rectangle of a box's 16 x 14 drawing at the density: its edges are scaled, so that
// neighbouring rectangles meet as they do at 96 pixels per inch.
void FillScaled(TCanvas& Canvas, const TRect& Box, int X, int Y, int W, int H, int Ppi, TColor Color)
{
    // At 144 pixels per inch a piece with X 3 and W 1 runs from 5 to 6, where the piece at X 4
    // begins. Scaling W by itself would give 2 and make them overlap.
    Canvas.FillRect({Box.Left + Scaled(X, Ppi), Box.Top + Scaled(Y, Ppi), Box.Left + Scaled(X + W, Ppi),
                     Box.Top + Scaled(Y + H, Ppi)},
                    Color);
}

// Two rings of lines as wide as one pixel at 96 pixels per inch is at the density: the
// classic raised edge of buttons and frames.
void RaisedEdge(TCanvas& Canvas, const TRect& R, int Ppi)
{
    const int Line = Scaled(1, Ppi);
    const TColor Rings[2][2] = {{clBtnFace, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}};
    TRect Ring = R;
    // The outer ring comes first, then the inner one, a line further in on every side.
    for (const auto& [Light, Dark] : Rings) {
        Canvas.FillRect({Ring.Left, Ring.Top, Ring.Right, Ring.Top + Line}, Light);
        Canvas.FillRect({Ring.Left, Ring.Top, Ring.Left + Line, Ring.Bottom}, Light);
        // The dark lines come after the light ones and so take the corners they share, top right
        // and bottom left.
        Canvas.FillRect({Ring.Left, Ring.Bottom - Line, Ring.Right, Ring.Bottom}, Dark);
        Canvas.FillRect({Ring.Right - Line, Ring.Top, Ring.Right, Ring.Bottom}, Dark);
        Ring = Ring.Inflate(-Line, -Line);
    }
}

void PaintBox(TCanvas& Canvas, const TRect& Box, FramePart Kind, int Ppi, bool Enabled)
{
    Canvas.FillRect(Box, clBtnFace);
    RaisedEdge(Canvas, Box, Ppi);
    const TColor Ink = Enabled ? clBlack : clBtnShadow;
    switch (Kind) {
    case FramePart::Close:
        // Two diagonals of seven steps, each 2 wide and 1 high, that cross in the middle: at Step
        // 3 both are at X 7, Y 6.
        for (int Step = 0; Step < 7; ++Step) {
            FillScaled(Canvas, Box, 4 + Step, 3 + Step, 2, 1, Ppi, Ink);
            FillScaled(Canvas, Box, 10 - Step, 3 + Step, 2, 1, Ppi, Ink);
        }
        break;
    case FramePart::Maximize:
        // A small window of 9 by 9: a top line two high, then the left, right and bottom lines.
        FillScaled(Canvas, Box, 3, 2, 9, 2, Ppi, Ink);
        FillScaled(Canvas, Box, 3, 2, 1, 9, Ppi, Ink);
        FillScaled(Canvas, Box, 11, 2, 1, 9, Ppi, Ink);
        FillScaled(Canvas, Box, 3, 10, 9, 1, Ppi, Ink);
        break;
    // Any other kind gets the bar of the minimize box.
    default:
        FillScaled(Canvas, Box, 4, 9, 6, 2, Ppi, Ink);
        break;
    }
}

// The icon shrunk to Box by taking the nearest source pixel, over what is painted there.
void PaintIcon(const PixelView& Window, const IconImage& Icon, const TRect& Box)
{
    if (Icon.Width <= 0 || Icon.Height <= 0) return;
    for (int Y = Box.Top; Y < Box.Bottom; ++Y)
        for (int X = Box.Left; X < Box.Right; ++X) {
            // A 32-pixel icon in a box 16 wide gives every second column: offset 5 reads 5 * 32 /
            // 16 = 10. The product has to come before the division, as 5 / 16 alone is 0.
            const int SourceX = (X - Box.Left) * Icon.Width / Box.Width();
            const int SourceY = (Y - Box.Top) * Icon.Height / Box.Height();
            // This writes to the buffer directly, past the canvas and its clip rectangle, so Box
            // must lie inside the picture.
            std::uint32_t& Pixel = Window.Row(Y)[X];
            const std::uint32_t Argb = Icon.Argb[static_cast<std::size_t>(SourceY * Icon.Width + SourceX)];
            // The icon's alpha serves as the coverage: 0 keeps the bar's colour, 255 replaces it.
            Pixel = Blend(Pixel, Argb, Argb >> 24);
        }
}

void PaintCaptionBar(TCanvas& Canvas, const SurfaceSpec& Look, const FrameGeometry& G, int Ppi, bool Active)
{
    Canvas.FillRect(G.Bar, Active ? clActiveCaption : clInactiveCaption);
    if (!G.SystemMenu.IsEmpty() && Look.Icon) PaintIcon(Canvas.Buffer(), *Look.Icon, G.SystemMenu);
    const int Gap = Scaled(CaptionGap, Ppi);
    const int TextLeft = (G.SystemMenu.IsEmpty() ? G.Bar.Left : G.SystemMenu.Right) + Gap;
    int TextRight = G.Bar.Right - Gap;
    // Maximize need not be looked at: it is there only together with Minimize, which stands to its
    // left.
    for (const TRect* Box : {&G.Minimize, &G.Close})
        if (!Box->IsEmpty()) TextRight = std::min(TextRight, Box->Left - Gap);
    // The font is complete before TextHeight is asked, as the text is centred in the bar by that
    // height.
    Canvas.Font.Height = Scaled(CaptionFontHeight, Ppi);
    Canvas.Font.PixelsPerInch = Ppi;
    Canvas.Font.Style = TFontStyles{fsBold};
    // A long caption is cut before the boxes. In a bar too narrow for text the right edge is held
    // at TextLeft, so that the clip becomes empty and not inverted.
    Canvas.SetClipRect({TextLeft, G.Bar.Top, std::max(TextLeft, TextRight), G.Bar.Bottom});
    const int TextTop = G.Bar.Top + (G.Bar.Height() - Canvas.TextHeight()) / 2;
    Canvas.TextOut(TextLeft, TextTop, Look.Caption, Active ? clCaptionText : clInactiveCaptionText);
    // The boxes lie outside the caption's clip, so the whole picture is opened again before they
    // are painted.
    Canvas.SetClipRect({0, 0, Canvas.Buffer().Width, Canvas.Buffer().Height});
    if (!G.Close.IsEmpty()) PaintBox(Canvas, G.Close, FramePart::Close, Ppi, true);
    if (!G.Maximize.IsEmpty()) {
        PaintBox(Canvas, G.Maximize, FramePart::Maximize, Ppi, Look.MaximizeBox);
        PaintBox(Canvas, G.Minimize, FramePart::Minimize, Ppi, Look.MinimizeBox);
    }
}

// Names the border part at a point the caller has already found to lie on the border; what matches
// no other side is taken for the bottom.
FramePart EdgeAt(const FrameGeometry& G, TSize Window, TPoint At, int Ppi)
{
    const int Corner = Scaled(CornerLength, Ppi);
    const bool Left = At.X < G.Metrics.Left, Right = At.X >= Window.cx - G.Metrics.Right;
    const bool Top = At.Y < G.Metrics.Left, Bottom = At.Y >= Window.cy - G.Metrics.Bottom;
    const bool NearLeft = At.X < Corner, NearRight = At.X >= Window.cx - Corner;
    const bool NearTop = At.Y < Corner, NearBottom = At.Y >= Window.cy - Corner;
    // Corners are tested before sides, since they reach along both. At 96 pixels per inch in a
    // window of 200 by 100, {10, 2} is TopLeft because 10 is below 16, while {20, 2} is plain Top.
    if ((Top && NearLeft) || (Left && NearTop)) return FramePart::TopLeft;
    if ((Top && NearRight) || (Right && NearTop)) return FramePart::TopRight;
    if ((Bottom && NearLeft) || (Left && NearBottom)) return FramePart::BottomLeft;
    if ((Bottom && NearRight) || (Right && NearBottom)) return FramePart::BottomRight;
    if (Left) return FramePart::Left;
    if (Right) return FramePart::Right;
    if (Top) return FramePart::Top;
    return FramePart::Bottom;
}

} // namespace

FrameMetrics FrameOfSurface(const SurfaceSpec& Look, int PixelsPerInch)
{
    // Only the sizeable and the dialog frame occur here. Each side is rounded by itself: at 144
    // pixels per inch the sizeable 4 becomes 6, and its top of 23 becomes 35.
    FrameMetrics M = FrameFor(Look.Sizeable ? bsSizeable : bsDialog);
    return {Scaled(M.Left, PixelsPerInch), Scaled(M.Top, PixelsPerInch), Scaled(M.Right, PixelsPerInch),
            Scaled(M.Bottom, PixelsPerInch)};
}

FramePart HitFrame(const SurfaceSpec& Look, int PixelsPerInch, TSize Window, TPoint At)
{
    const FrameGeometry G = GeometryOf(Look, PixelsPerInch, Window);
    const TRect Client{G.Metrics.Left, G.Metrics.Top, Window.cx - G.Metrics.Right,
                       Window.cy - G.Metrics.Bottom};
    if (Client.Contains(At)) return FramePart::Client;
    const std::pair<const TRect&, FramePart> Boxes[] = {{G.Close, FramePart::Close},
                                                        {G.Maximize, FramePart::Maximize},
                                                        {G.Minimize, FramePart::Minimize},
                                                        {G.SystemMenu, FramePart::SystemMenu}};
    // The boxes lie on the bar and so must be asked before it. One that is drawn disabled is still
    // reported as its own part.
    for (const auto& [Box, Part] : Boxes)
        if (Box.Contains(At)) return Part;
    if (G.Bar.Contains(At)) return FramePart::Caption;
    // Inside the border but outside both bar and client lies the strip of face below the bar; it
    // counts as caption, so it does not act as an edge.
    const TRect Inside = TRect{0, 0, Window.cx, Window.cy}.Inflate(-G.Metrics.Left, -G.Metrics.Left);
    if (Inside.Contains(At)) return FramePart::Caption;
    return Look.Sizeable ? EdgeAt(G, Window, At, PixelsPerInch) : FramePart::Border;
}

void PaintFrame(PixelBuffer& Picture, TSize Window, const SurfaceSpec& Look, int PixelsPerInch, bool Active)
{
    const FrameGeometry G = GeometryOf(Look, PixelsPerInch, Window);
    TCanvas Canvas(Picture);
    const TRect Whole{0, 0, Window.cx, Window.cy};
    const TRect Client{G.Metrics.Left, G.Metrics.Top, Window.cx - G.Metrics.Right,
                       Window.cy - G.Metrics.Bottom};
    // Four strips around the client instead of one fill, so that pixels already in the client area
    // survive.
    Canvas.FillRect({0, 0, Window.cx, Client.Top}, clBtnFace);
    Canvas.FillRect({0, Client.Top, Client.Left, Client.Bottom}, clBtnFace);
    Canvas.FillRect({Client.Right, Client.Top, Window.cx, Client.Bottom}, clBtnFace);
    Canvas.FillRect({0, Client.Bottom, Window.cx, Window.cy}, clBtnFace);
    // The edge and the bar are painted over the face laid down above, so they come after it.
    RaisedEdge(Canvas, Whole, PixelsPerInch);
    PaintCaptionBar(Canvas, Look, G, PixelsPerInch, Active);
}

PixelBuffer FramedPicture(const SurfaceSpec& Look, const PixelBuffer& Client, int PixelsPerInch, bool Active)
{
    const FrameMetrics M = FrameOfSurface(Look, PixelsPerInch);
    PixelBuffer Window;
    // A client of 100 by 50 in a sizeable frame at 96 pixels per inch makes a window of 108 by 77.
    Window.Resize(Client.Width + M.Horizontal(), Client.Height + M.Vertical());
    PaintFrame(Window, {Window.Width, Window.Height}, Look, PixelsPerInch, Active);
    // Copied row by row, because the window's rows are longer than the client's and each starts
    // M.Left pixels in.
    for (int Y = 0; Y < Client.Height; ++Y)
        std::memcpy(Window.Row(Y + M.Top) + M.Left, Client.Row(Y),
                    static_cast<std::size_t>(Client.Width) * sizeof(std::uint32_t));
    return Window;
}

namespace {

class ClassicFramePainter final : public FramePainter
{
public:
    FrameMetrics Metrics(const SurfaceSpec& Look, int PixelsPerInch) const override
    {
        return FrameOfSurface(Look, PixelsPerInch);
    }
    FramePart Hit(const SurfaceSpec& Look, int PixelsPerInch, TSize Window, TPoint At) const override
    {
        return HitFrame(Look, PixelsPerInch, Window, At);
    }
    void Paint(const SurfaceSpec& Look, PixelBuffer& Picture, TSize Window, int PixelsPerInch,
               bool Active) const override
    {
        PaintFrame(Picture, Window, Look, PixelsPerInch, Active);
    }
};

} // namespace

const FramePainter& ClassicFrames()
{
    // Made at the first call and kept until the program ends; it has no fields, so all callers can
    // share it.
    static const ClassicFramePainter Painter;
    return Painter;
}

} // namespace vcl
