/*
 * Plays the part of a display that lends forms one reused band of rows. PaintedArea settles what
 * must be painted, LendBand hands out the band filled with a marker colour, and ShowBand copies
 * the shown part into the window's own picture and presents it. FLent ties the last two together,
 * so ShowBand belongs to the latest loan.
 */
#include "BandingDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

// Paint of this same colour beside the shown area goes unnoticed.
constexpr std::uint32_t Marker = 0x00FE01;

} // namespace

void BandingDisplay::DestroySurface(vcl::SurfaceId Id)
{
    FPictures.erase(Id);
    HeadlessDisplay::DestroySurface(Id);
}

// A picture of another size is made anew and shows nothing until painted whole.
TRect BandingDisplay::PaintedArea(vcl::SurfaceId Id, TSize Client, const TRect& Dirty)
{
    // A new Id gets an empty picture here, whose size then differs from that of a non-empty client
    // area.
    vcl::PixelBuffer& Picture = FPictures[Id];
    const TRect Whole{0, 0, Client.cx, Client.cy};
    if (Picture.Width == Client.cx && Picture.Height == Client.cy) return Dirty.Intersect(Whole);
    Picture.Resize(Client.cx, Client.cy);
    std::fill(Picture.Pixels.begin(), Picture.Pixels.end(), Marker);
    return Whole;
}

vcl::PixelView BandingDisplay::LendBand(vcl::SurfaceId, int Width, int Top, int Bottom)
{
    EXPECT_LE(Bottom - Top, BandRows);
    FLent = {0, Top, Width, Bottom};
    // Refilling may move the storage, so a view from an earlier loan must not be used again.
    FBand.assign(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Bottom - Top), Marker);
    vcl::PixelView Band;
    Band.Origin = FBand.data();
    Band.Width = Width;
    Band.Height = Bottom - Top;
    Band.Stride = static_cast<std::size_t>(Width);
    return Band;
}

void BandingDisplay::ShowBand(vcl::SurfaceId Id, const TRect& Area)
{
    EXPECT_EQ(Area.Intersect(FLent), Area) << "shown beside the band lent";
    vcl::PixelBuffer& Picture = FPictures[Id];
    const auto Lent = [&](int X, int Y) {
        // The band's first row is FLent.Top: with Top 16, Y 20 reads row 4.
        return FBand[static_cast<std::size_t>(Y - FLent.Top) * static_cast<std::size_t>(FLent.Width()) +
                     static_cast<std::size_t>(X)];
    };
    for (int Y = FLent.Top; Y < FLent.Bottom; ++Y)
        for (int X = FLent.Left; X < FLent.Right; ++X) {
            if (Area.Contains({X, Y}))
                Picture.Row(Y)[X] = Lent(X, Y);
            else if (Lent(X, Y) != Marker)
                ADD_FAILURE() << "painted beside the area shown at " << X << "," << Y;
        }
    Present(Id, Picture, Area);
}

} // namespace test
