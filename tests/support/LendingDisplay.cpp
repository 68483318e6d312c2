/*
 * Lends forms a view into a larger picture and checks on showing that its border is untouched.
 * LendClientPixels makes or resizes the picture and keeps it between loans; ShowLentPixels checks
 * the marker border, cuts the client area out and presents that.
 */
#include "LendingDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

constexpr std::uint32_t Marker = 0x00FE01;
constexpr int Margin = 3;

} // namespace

void LendingDisplay::DestroySurface(vcl::SurfaceId Id)
{
    FPictures.erase(Id);
    HeadlessDisplay::DestroySurface(Id);
}

TRect LendingDisplay::ClientIn(const Picture& P)
{
    return Bounds(Margin, Margin, P.Client.cx, P.Client.cy);
}

// A new size is a new picture; what the client area showed stays as far as it reaches.
vcl::PixelView LendingDisplay::LendClientPixels(vcl::SurfaceId Id, TSize Client)
{
    Picture& P = FPictures[Id];
    if (P.Client != Client) {
        // The old picture is set aside because its rows are still needed below; for a new Id its
        // client size is zero and nothing is copied.
        Picture Before = std::move(P);
        // The margin goes on both sides: a client area of 100 x 50 gets a picture of 106 x 56.
        P.Pixels.Resize(Client.cx + 2 * Margin, Client.cy + 2 * Margin);
        std::fill(P.Pixels.Pixels.begin(), P.Pixels.Pixels.end(), Marker);
        P.Client = Client;
        const int Width = std::min(Client.cx, Before.Client.cx);
        for (int Y = 0; Y < std::min(Client.cy, Before.Client.cy); ++Y)
            std::copy_n(Before.Pixels.Row(Y + Margin) + Margin, Width, P.Pixels.Row(Y + Margin) + Margin);
    }
    return {P.Pixels, ClientIn(P)};
}

void LendingDisplay::ShowLentPixels(vcl::SurfaceId Id, const TRect& Area)
{
    const Picture& P = FPictures[Id];
    const TRect Client = ClientIn(P);
    for (int Y = 0; Y < P.Pixels.Height; ++Y)
        for (int X = 0; X < P.Pixels.Width; ++X)
            if (!Client.Contains({X, Y}) && P.Pixels.At(X, Y) != Marker)
                ADD_FAILURE() << "painted beside the client area at " << X << "," << Y;
    // Tests read client coordinates, so the margin is left out of what is presented.
    vcl::PixelBuffer Shown;
    Shown.Resize(P.Client.cx, P.Client.cy);
    for (int Y = 0; Y < Shown.Height; ++Y)
        std::copy_n(P.Pixels.Row(Y + Margin) + Margin, Shown.Width, Shown.Row(Y));
    Present(Id, Shown, Area);
}

} // namespace test
