// The frame a display draws around a window itself, where the system leaves frames to the
// program (Wayland without server-side decorations). The window is described by its
// SurfaceSpec, plain data; the layer's frame painter, which the display is given when it is
// made, measures, hit-tests and paints the classic frame for that description.
#pragma once

#include "platform/Display.h"

namespace vcl {

// The widths of a frame around a client area.
struct FrameMetrics
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Horizontal() const { return Left + Right; }
    int Vertical() const { return Top + Bottom; }
};

// What a point of a framed window is.
enum class FramePart
{
    Client,
    Caption, // drags the window
    SystemMenu,
    Minimize,
    Maximize,
    Close,
    Border, // a fixed frame's border: nothing happens there
    Left,   // a resizable frame's edges and corners
    Right,
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

class FramePainter
{
public:
    virtual ~FramePainter() = default;

    // The frame's widths at PixelsPerInch.
    virtual FrameMetrics Metrics(const SurfaceSpec& Look, int PixelsPerInch) const = 0;
    // The part of a Window-sized framed window at At, in window pixels.
    virtual FramePart Hit(const SurfaceSpec& Look, int PixelsPerInch, TSize Window, TPoint At) const = 0;
    // Paints the frame of a Window-sized window into Picture from its top left corner (Picture
    // may be larger); the client area inside the frame stays as it is.
    virtual void Paint(const SurfaceSpec& Look, PixelBuffer& Picture, TSize Window, int PixelsPerInch,
                       bool Active) const = 0;
};

} // namespace vcl
