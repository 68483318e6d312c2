// The screenshots of the documentation, as the in-memory display renders them now: the
// program through its typical road (Alt+R, 42, Enter), each window the user sees, also inside
// the frame the program draws on Wayland; the dialog
// with its edit box's context menu open over it; then the dialog and the error box with a
// text in other scripts. tools/screenshots writes them into docs/screenshots, and a test
// holds the files there to this rendering.
#pragma once

#include "graphics/PixelBuffer.h"
#include "platform/headless/HeadlessDisplay.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

struct Screenshot
{
    std::string File; // its name in docs/screenshots
    vcl::PixelBuffer Pixels;
};

std::vector<Screenshot>
TakeScreenshots(std::unique_ptr<vcl::HeadlessDisplay> Display = std::make_unique<vcl::HeadlessDisplay>());

} // namespace test
