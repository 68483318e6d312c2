// The documentation's screenshots are the program as it renders now: each file in
// docs/screenshots that the in-memory display makes equals that rendering, in size and in
// every pixel. After a change to what the windows show, tools/screenshots writes them again.
#include "ScreenshotRoad.h"
#include "platform/linux/Png.h"

#include <gtest/gtest.h>

namespace {

TEST(Screenshots, EachInTheDocumentationEqualsTheCurrentRendering)
{
    for (const test::Screenshot& Shot : test::TakeScreenshots()) {
        const vcl::PixelBuffer Saved = vcl::ReadPng(std::string(SCREENSHOTS_DIR "/") + Shot.File);
        EXPECT_EQ(Saved.Width, Shot.Pixels.Width) << Shot.File;
        EXPECT_EQ(Saved.Height, Shot.Pixels.Height) << Shot.File;
        EXPECT_TRUE(Saved.Pixels == Shot.Pixels.Pixels)
            << Shot.File << " is not the current rendering: run tools/screenshots docs/screenshots";
    }
}

} // namespace
