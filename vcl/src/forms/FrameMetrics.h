// The frame a window manager draws around a form, in pixels at 96 pixels per inch. Layouts
// give a form's outer Width and Height with this frame included; the client area is what is
// left inside it. These are the classic desktop's metrics, fixed here once so that a layout
// means the same client size whichever window manager draws the real frame:
//
//   resizable frame (bsSizeable, bsSizeToolWin): a 4-pixel sizing border on every side
//   fixed frame (bsDialog, bsSingle, bsToolWindow): a 3-pixel border on every side
//   caption: 19 pixels above the client area (16 for tool windows), inside the border
//   no frame (bsNone): nothing
#pragma once

#include "platform/Frame.h"
#include "vcl/Forms.h"

namespace vcl {

inline FrameMetrics FrameFor(TBorderStyle Style)
{
    constexpr int SizingBorder = 4;
    constexpr int FixedBorder = 3;
    constexpr int Caption = 19;
    constexpr int ToolCaption = 16;
    switch (Style) {
    case bsNone:
        return {};
    case bsSizeable:
        return {SizingBorder, SizingBorder + Caption, SizingBorder, SizingBorder};
    case bsSizeToolWin:
        return {SizingBorder, SizingBorder + ToolCaption, SizingBorder, SizingBorder};
    case bsToolWindow:
        return {FixedBorder, FixedBorder + ToolCaption, FixedBorder, FixedBorder};
    case bsSingle:
    case bsDialog:
        break;
    }
    return {FixedBorder, FixedBorder + Caption, FixedBorder, FixedBorder};
}

inline bool IsSizeable(TBorderStyle Style)
{
    return Style == bsSizeable || Style == bsSizeToolWin;
}

} // namespace vcl
