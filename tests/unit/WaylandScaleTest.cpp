// A window's pixels and the compositor's logical units at fractional and whole scales: the
// logical size is whole pixels at the scale (at 1.25 a multiple of four units), so a size is
// widened to the next such, never cut; the pointer lands on the pixel under it.
#include "platform/linux/wayland/WaylandScale.h"

#include <gtest/gtest.h>

namespace {

TEST(WaylandScale, DensitiesLogicalSizesAndTheirBuffers)
{
    const struct
    {
        int Fraction;
        int PixelsPerInch;
        int Pixels;
        int Logical;
        int Buffer;
    } Cases[] = {
        {120, 96, 289, 289, 289},  {150, 120, 360, 288, 360}, {150, 120, 361, 292, 365},
        {150, 120, 200, 160, 200}, {180, 144, 434, 290, 435}, {210, 168, 506, 292, 511},
        {240, 192, 578, 289, 578}, {240, 192, 579, 290, 580}, {360, 288, 1, 1, 3},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Fraction << "/120 with " << C.Pixels << " pixels");
        const vcl::WaylandScale Scale{C.Fraction};
        EXPECT_EQ(Scale.PixelsPerInch(), C.PixelsPerInch);
        EXPECT_EQ(Scale.ToLogical(C.Pixels), C.Logical);
        EXPECT_EQ(Scale.Padded(C.Pixels), C.Buffer);
        EXPECT_GE(Scale.Padded(C.Pixels), C.Pixels);
        EXPECT_EQ(Scale.Padded(C.Pixels) * 120, Scale.ToLogical(C.Pixels) * C.Fraction) << "whole pixels";
    }
}

TEST(WaylandScale, EveryPixelOfAWindowIsReachedByThePointerAndBack)
{
    for (int Fraction : {120, 150, 180, 210, 240}) {
        const vcl::WaylandScale Scale{Fraction};
        for (int Pixel = 0; Pixel < 400; ++Pixel) {
            const double Centre = (Pixel + 0.5) * 120 / Fraction;
            EXPECT_EQ(Scale.PixelAt(Centre), Pixel) << Fraction;
            EXPECT_LE(Scale.LogicalAt(Pixel), Centre) << Fraction;
        }
    }
    EXPECT_EQ(vcl::WaylandScale::FromInteger(2).Integer(), 2);
    EXPECT_EQ(vcl::WaylandScale{150}.Integer(), 2);
}

// An output's scale from its mode and its logical size, as the compositor rounds the logical
// size (1366 pixels at 1.25 are 1093 units): the 120ths the compositor names for its windows.
TEST(WaylandScale, OfAnOutputFromItsModeAndLogicalSize)
{
    const struct
    {
        int ModePixels;
        int LogicalUnits;
        int Fraction;
    } Cases[] = {
        {1024, 1024, 120}, {1600, 1280, 150}, {1920, 1280, 180}, {2240, 1280, 210}, {2560, 1280, 240},
        {1366, 1093, 150}, {1366, 911, 180},  {8000, 1000, 480}, {500, 1000, 120},  {1920, 0, 120},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(vcl::WaylandScale::OfOutput(C.ModePixels, C.LogicalUnits).Fraction, C.Fraction)
            << C.ModePixels << " pixels, " << C.LogicalUnits << " units";
}

} // namespace
