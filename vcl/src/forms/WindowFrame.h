// The classic frame around a window's client area, for displays on which the program draws
// its own frames: the border of a resizable or a fixed frame (FrameMetrics), the caption bar
// in the active or inactive colours with the icon and the caption, and the title-bar boxes
// the surface asks for. Display-neutral: any display, the in-memory one included, frames a
// client picture the same way, pixel for pixel, at any density: lengths scale by the layouts'
// rounding rule, lines one pixel wide at 96 pixels per inch become as wide as that rounds to.
#pragma once

#include "platform/Frame.h"

namespace vcl {

// The frame's widths at PixelsPerInch.
FrameMetrics FrameOfSurface(const SurfaceSpec& Look, int PixelsPerInch);
// The part of a Window-sized framed window at At, in window pixels.
FramePart HitFrame(const SurfaceSpec& Look, int PixelsPerInch, TSize Window, TPoint At);
// Paints the frame of a Window-sized window into Picture from its top left corner (Picture may
// be larger); its client area is left as it is.
void PaintFrame(PixelBuffer& Picture, TSize Window, const SurfaceSpec& Look, int PixelsPerInch, bool Active);
// Client inside its frame: the whole window as it appears on the screen.
PixelBuffer FramedPicture(const SurfaceSpec& Look, const PixelBuffer& Client, int PixelsPerInch, bool Active);

// The classic frame as a display that draws frames is given it.
const FramePainter& ClassicFrames();

} // namespace vcl
