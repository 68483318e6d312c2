// The frame painted into a picture larger than its window (a window widened to whole units of
// the compositor's): the window's part shows what FramedPicture renders, the rest is untouched.
#include "forms/WindowFrame.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t Untouched = 0x123456;

vcl::SurfaceSpec LookOf(bool Sizeable)
{
    vcl::SurfaceSpec Look;
    Look.Caption = "MainForm";
    Look.Sizeable = Sizeable;
    Look.CloseBox = true;
    Look.MinimizeBox = Look.MaximizeBox = Sizeable;
    return Look;
}

struct Case
{
    bool Sizeable;
    int PixelsPerInch;
    bool Active;
    int Widened; // pixels of picture right of and below the window
};

class FrameInPicture : public ::testing::TestWithParam<Case>
{
};

TEST_P(FrameInPicture, PaintsTheWindowsFrameOnly)
{
    const Case C = GetParam();
    const vcl::SurfaceSpec Look = LookOf(C.Sizeable);
    vcl::PixelBuffer Client;
    Client.Resize(40, 30);
    for (std::uint32_t& P : Client.Pixels) P = Untouched;
    const vcl::PixelBuffer Expected = vcl::FramedPicture(Look, Client, C.PixelsPerInch, C.Active);
    vcl::PixelBuffer Picture;
    Picture.Resize(Expected.Width + C.Widened, Expected.Height + C.Widened);
    for (std::uint32_t& P : Picture.Pixels) P = Untouched;
    vcl::PaintFrame(Picture, {Expected.Width, Expected.Height}, Look, C.PixelsPerInch, C.Active);
    for (int Y = 0; Y < Picture.Height; ++Y) {
        for (int X = 0; X < Picture.Width; ++X) {
            const bool InWindow = X < Expected.Width && Y < Expected.Height;
            ASSERT_EQ(Picture.At(X, Y), InWindow ? Expected.At(X, Y) : Untouched) << X << "," << Y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameInPicture,
                         ::testing::Values(Case{true, 96, true, 0}, Case{true, 96, false, 3},
                                           Case{false, 120, true, 3}, Case{false, 144, false, 1},
                                           Case{true, 168, true, 2}));

} // namespace
