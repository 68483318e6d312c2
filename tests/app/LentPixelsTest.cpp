// A display that lends each form its client area inside a larger picture, as the Wayland
// display does, and one the forms paint in bands, as the X11 display is, show the same pixels
// as one given copies: on the documentation's road, and after the window's size or the
// screen's density changed, when the lent area is laid out anew or the picture made again.
// Either display fails the test if a form paints beside what it was given.
#include "BandingDisplay.h"
#include "LendingDisplay.h"
#include "MainUnit.h"
#include "ScreenshotRoad.h"
#include "UserSession.h"
#include "forms/FormWindow.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct OtherDisplay
{
    const char* What;
    std::function<std::unique_ptr<vcl::HeadlessDisplay>()> Make;
};

const OtherDisplay OtherDisplays[] = {
    {"lending the client area", [] { return std::make_unique<test::LendingDisplay>(); }},
    {"painted in bands", [] { return std::make_unique<test::BandingDisplay>(); }},
};

TEST(LentPixels, TheScreenshotsAreTheSame)
{
    const std::vector<test::Screenshot> Copied = test::TakeScreenshots();
    for (const OtherDisplay& Other : OtherDisplays) {
        SCOPED_TRACE(Other.What);
        const std::vector<test::Screenshot> Lent = test::TakeScreenshots(Other.Make());
        ASSERT_EQ(Lent.size(), Copied.size());
        for (std::size_t I = 0; I < Lent.size(); ++I) {
            EXPECT_EQ(Lent[I].Pixels.Width, Copied[I].Pixels.Width) << Lent[I].File;
            EXPECT_EQ(Lent[I].Pixels.Height, Copied[I].Pixels.Height) << Lent[I].File;
            EXPECT_TRUE(Lent[I].Pixels.Pixels == Copied[I].Pixels.Pixels) << Lent[I].File;
        }
    }
}

struct Change
{
    const char* What;
    std::function<void(vcl::HeadlessDisplay&)> Make;
};

// Every shown window's pixels, bottom to top, with the dialog up, text typed in it, and C made.
std::vector<vcl::PixelBuffer> ShownAfter(std::unique_ptr<vcl::HeadlessDisplay> Display, const Change& C)
{
    test::UserSession Session(std::move(Display));
    std::vector<vcl::PixelBuffer> Shown;
    Session.Do({"Alt+R", "type 1234"})
        .Then([&] { C.Make(Session.Display()); })
        .Then([&] {
            for (const vcl::SurfaceId Id : Session.Display().VisibleSurfaces())
                Shown.push_back(Session.Display().Find(Id)->Pixels);
        })
        .Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
    return Shown;
}

TEST(LentPixels, ChangesOfSizeAndDensityShowTheSame)
{
    const auto MainSurface = [] { return MainForm->Window()->Surface; };
    const Change Changes[] = {
        {"the main window made larger", [&](auto& D) { D.Resize(MainSurface(), 700, 420); }},
        {"the main window made smaller", [&](auto& D) { D.Resize(MainSurface(), 300, 200); }},
        {"the density raised by half", [](auto& D) { D.ChangePixelsPerInch(144); }},
        {"the density doubled", [](auto& D) { D.ChangePixelsPerInch(192); }},
    };
    for (const Change& C : Changes) {
        SCOPED_TRACE(C.What);
        const std::vector<vcl::PixelBuffer> Copied = ShownAfter(std::make_unique<vcl::HeadlessDisplay>(), C);
        for (const OtherDisplay& Other : OtherDisplays) {
            SCOPED_TRACE(Other.What);
            const std::vector<vcl::PixelBuffer> Lent = ShownAfter(Other.Make(), C);
            ASSERT_EQ(Lent.size(), Copied.size());
            for (std::size_t I = 0; I < Lent.size(); ++I) {
                EXPECT_EQ(Lent[I].Width, Copied[I].Width);
                EXPECT_TRUE(Lent[I].Pixels == Copied[I].Pixels) << "window " << I;
            }
        }
    }
}

} // namespace
