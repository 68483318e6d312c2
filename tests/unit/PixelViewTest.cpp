// A canvas on a view onto part of a larger picture (a client area inside its frame) paints
// what it paints on a buffer of the view's own size, row by row at the picture's stride, and
// leaves the picture around the view as it was, whatever is drawn at the view's edges.
#include "graphics/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr std::uint32_t Beside = 0x123456; // the picture around the view
constexpr std::uint32_t Face = 0xC0C0C0;   // the view before drawing
constexpr TSize PictureSize{31, 19};
const TRect View{5, 4, 25, 14};

struct Case
{
    const char* What;
    std::function<void(TCanvas&)> Draw;
};

const Case Cases[] = {
    {"a fill beyond every edge",
     [](TCanvas& C) {
         C.FillRect({-10, -10, 100, 100}, clRed);
     }},
    {"a frame along the edges",
     [](TCanvas& C) {
         C.FrameRect({0, 0, 20, 10}, clBlack);
     }},
    {"a frame across the left and right edges",
     [](TCanvas& C) {
         C.FrameRect({-1, 2, 21, 8}, clBlack);
     }},
    {"lines across and along the edges",
     [](TCanvas& C) {
         C.Line(-5, -3, 30, 12, clBlack);
         C.Line(19, -4, 19, 20, clBlue);
         C.Line(-2, 9, 25, 9, clRed);
     }},
    {"the classic edges of the whole",
     [](TCanvas& C) {
         C.DrawRaisedEdge({0, 0, 20, 10});
     }},
    {"a sunken edge beyond it",
     [](TCanvas& C) {
         C.DrawSunkenEdge({-1, -1, 21, 11});
     }},
    {"a focus rectangle across the left and right edges",
     [](TCanvas& C) {
         C.DrawFocusRect({-1, 3, 21, 7});
     }},
    {"pixels on and just outside each side",
     [](TCanvas& C) {
         for (const TPoint P :
              {TPoint{-1, 0}, TPoint{20, 0}, TPoint{0, -1}, TPoint{0, 10}, TPoint{19, 9}, TPoint{0, 0}})
             C.Pixel(P.X, P.Y, clBlack);
     }},
    {"text running out on the right and below", [](TCanvas& C) { C.TextOut(12, 3, "Run Option", clBlack); }},
    {"a child over the bottom right corner",
     [](TCanvas& C) {
         vcl::ChildPaintScope Child(C, {15, 6, 25, 16});
         C.FillRect({0, 0, 10, 10}, clBlue);
     }},
    {"an origin above and left of the view",
     [](TCanvas& C) {
         C.SetOrigin({-3, -2});
         C.FillRect({0, 0, 40, 5}, clRed);
     }},
};

vcl::PixelBuffer Filled(TSize Size, std::uint32_t Pixel)
{
    vcl::PixelBuffer B;
    B.Resize(Size.cx, Size.cy);
    std::fill(B.Pixels.begin(), B.Pixels.end(), Pixel);
    return B;
}

TEST(PixelView, PaintsAsAStandAloneBufferAndNothingBesideIt)
{
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        vcl::PixelBuffer Picture = Filled(PictureSize, Beside);
        for (int Y = View.Top; Y < View.Bottom; ++Y)
            std::fill(Picture.Row(Y) + View.Left, Picture.Row(Y) + View.Right, Face);
        vcl::PixelBuffer Alone = Filled({View.Width(), View.Height()}, Face);
        TCanvas OnView(vcl::PixelView(Picture, View));
        TCanvas OnAlone(Alone);
        C.Draw(OnView);
        C.Draw(OnAlone);
        ASSERT_TRUE(std::any_of(Alone.Pixels.begin(), Alone.Pixels.end(), [](auto P) { return P != Face; }))
            << "the case draws inside the view";
        for (int Y = 0; Y < Picture.Height; ++Y)
            for (int X = 0; X < Picture.Width; ++X) {
                const bool Inside = View.Contains({X, Y});
                ASSERT_EQ(Picture.At(X, Y), Inside ? Alone.At(X - View.Left, Y - View.Top) : Beside)
                    << X << "," << Y;
            }
    }
}

} // namespace
