// The program's windows on a picture of the whole screen, where nothing but the pixels says
// where they are: each is found by the frame the program draws itself (its four corners) and
// named by its caption bar, drawn as the frame painter draws it for that caption, active or not.
#pragma once

#include "graphics/PixelBuffer.h"
#include "vcl/Types.h"

#include <string>
#include <vector>

namespace e2e {

struct ScreenWindow
{
    std::string Caption;
    TRect Rect; // the whole framed window, in screen pixels
    bool Active = false;
};

// The windows of these captions whose corners and caption bars are in sight; the captions'
// frames are those of LookOf.
std::vector<ScreenWindow> FindWindows(const vcl::PixelBuffer& Screen,
                                      const std::vector<std::string>& Captions);

// Part of Screen, at R.
vcl::PixelBuffer Cut(const vcl::PixelBuffer& Screen, const TRect& R);

} // namespace e2e
