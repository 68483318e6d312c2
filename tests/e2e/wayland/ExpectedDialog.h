// The option dialog as the in-memory display renders it at a density after the user typed a
// text, in its frame or without, and the main window as it opens, widened to whole units of
// the compositor's as the Wayland display widens them: what a real compositor must show.
#pragma once

#include "graphics/PixelBuffer.h"
#include "platform/Display.h"
#include "platform/linux/wayland/WaylandScale.h"
#include "vcl/Types.h"

#include <string>

namespace e2e {

struct ExpectedDialog
{
    vcl::PixelBuffer Picture;
    TRect Edit;  // the edit box in the picture, where the caret blinks
    TRect Caret; // the caret in the picture, as the input method is told it
};

// Typed empty: the dialog as it opens, its preset selected.
ExpectedDialog RenderDialog(const std::string& Typed, vcl::WaylandScale Scale, bool OwnFrame);

// The main window as it opens, in its frame, widened to whole units.
vcl::PixelBuffer RenderMainWindow(vcl::WaylandScale Scale);

// At 96 dpi in its frame, the preset deleted and Preedit composed in the empty box.
ExpectedDialog RenderComposing(const vcl::Composition& Preedit);

// Picture widened to whole logical units with face-coloured pixels at the right and at the
// bottom.
vcl::PixelBuffer InWholeUnits(const vcl::PixelBuffer& Picture, vcl::WaylandScale Scale);

// Whether Seen shows Expected's picture in every pixel outside its edit box.
bool SameOutsideEdit(const vcl::PixelBuffer& Seen, const ExpectedDialog& Expected);

} // namespace e2e
