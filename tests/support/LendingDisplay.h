// The in-memory display lending each form its client area inside a larger picture, as the
// Wayland display lends the client area inside its frame: rows a stride apart, with a margin of
// marker pixels around the client area that the form must leave as they are. What the form
// shows is presented on to the in-memory display, where a test reads any window's pixels.
#pragma once

#include "platform/DisplayLentPixels.h"
#include "platform/headless/HeadlessDisplay.h"

#include <map>

namespace test {

class LendingDisplay : public vcl::HeadlessDisplay, public vcl::DisplayLentPixels
{
public:
    void DestroySurface(vcl::SurfaceId Id) override;
    vcl::PixelView LendClientPixels(vcl::SurfaceId Id, TSize Client) override;
    // Fails the test when anything beside the client area was painted.
    void ShowLentPixels(vcl::SurfaceId Id, const TRect& Area) override;

private:
    struct Picture
    {
        vcl::PixelBuffer Pixels;
        TSize Client;
    };
    static TRect ClientIn(const Picture& P);

    std::map<vcl::SurfaceId, Picture> FPictures;
};

} // namespace test
