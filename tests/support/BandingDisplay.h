// The in-memory display painted in bands, as the X11 display is: it keeps each window's picture
// itself and lends one band of a few rows for every present. The band is laid with marker
// pixels before each loan, and the test fails when a form paints in it beside the area it then
// shows. What is shown is presented on to the in-memory display, where a test reads it.
#pragma once

#include "platform/DisplayPaintBands.h"
#include "platform/headless/HeadlessDisplay.h"

#include <map>
#include <vector>

namespace test {

class BandingDisplay : public vcl::HeadlessDisplay, public vcl::DisplayPaintBands
{
public:
    void DestroySurface(vcl::SurfaceId Id) override;
    TRect PaintedArea(vcl::SurfaceId Id, TSize Client, const TRect& Dirty) override;
    vcl::PixelView LendBand(vcl::SurfaceId Id, int Width, int Top, int Bottom) override;
    void ShowBand(vcl::SurfaceId Id, const TRect& Area) override;

private:
    std::map<vcl::SurfaceId, vcl::PixelBuffer> FPictures;
    std::vector<std::uint32_t> FBand;
    TRect FLent;
};

} // namespace test
