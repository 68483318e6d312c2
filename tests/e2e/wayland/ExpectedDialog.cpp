/*
 * Makes the reference pictures by playing a scripted user against the in-memory display and
 * copying the pixels out in a step of that script, while the window is still open. Both dialog
 * functions go through Render and differ in the moves and the composition they pass; the main
 * window has a shorter script of its own. Each picture then goes through InWholeUnits, and
 * SameOutsideEdit compares such a picture with one seen on a real compositor.
 */
#include "ExpectedDialog.h"

#include "MainUnit.h"
#include "OptionUnit.h"
#include "UserSession.h"
#include "forms/FormWindow.h"
#include "forms/WindowFrame.h"

#include <algorithm>

namespace e2e {

namespace {

// The dialog after the user's Moves, and Preedit composed when it has a text.
ExpectedDialog Render(const std::vector<std::string>& Moves, const vcl::Composition& Preedit,
                      vcl::WaylandScale Scale, bool OwnFrame)
{
    // The density is set before the first step, so the dialog opens at it.
    const int PixelsPerInch = Scale.PixelsPerInch();
    test::UserSession Session;
    Session.Display().SetPixelsPerInch(PixelsPerInch);
    ExpectedDialog Result;
    Session.Do({"Alt+R"});
    Session.Do(Moves);
    if (!Preedit.Text.empty()) Session.Then([&] { Session.Display().Compose(Preedit); });
    Session
        .Then([&] {
            auto* Dialog = static_cast<TOptionForm*>(test::UserSession::ActiveForm());
            vcl::SurfaceSpec Look = Session.Display().Find(Dialog->Window()->Surface)->Look;
            const vcl::PixelBuffer& Client = Session.Display().Find(Dialog->Window()->Surface)->Pixels;
            Result.Picture = InWholeUnits(
                OwnFrame ? vcl::FramedPicture(Look, Client, PixelsPerInch, true) : Client, Scale);
            // The dialog's rectangles count from its client area, the picture from the frame's
            // corner. With a frame 4 wide at the left and 23 high at the top, an edit box at (10,
            // 20) lies at (14, 43) in the picture; without a frame both offsets are 0.
            const vcl::FrameMetrics Frame =
                OwnFrame ? vcl::FrameOfSurface(Look, PixelsPerInch) : vcl::FrameMetrics{};
            Result.Edit = Dialog->OptionEdit->BoundsRect().Offset(Frame.Left, Frame.Top);
            Result.Caret = Session.Display().TextInputCaret.Offset(Frame.Left, Frame.Top);
            // Esc is the input method's while it composes.
            Session.Display().Compose({});
        })
        .Do({"Esc", "Enter", "close main"});
    Session.Run();
    return Result;
}

} // namespace

ExpectedDialog RenderDialog(const std::string& Typed, vcl::WaylandScale Scale, bool OwnFrame)
{
    // An empty text gives no move at all, which leaves the preset selected.
    return Render(Typed.empty() ? std::vector<std::string>{} : std::vector<std::string>{"type " + Typed}, {},
                  Scale, OwnFrame);
}

ExpectedDialog RenderComposing(const vcl::Composition& Preedit)
{
    // The preset is selected when the dialog opens, so a single Backspace empties the box.
    return Render({"Backspace"}, Preedit, vcl::WaylandScale{}, true);
}

vcl::PixelBuffer RenderMainWindow(vcl::WaylandScale Scale)
{
    const int PixelsPerInch = Scale.PixelsPerInch();
    test::UserSession Session;
    Session.Display().SetPixelsPerInch(PixelsPerInch);
    vcl::PixelBuffer Picture;
    Session
        .Then([&] {
            const auto* Shown = Session.Display().Find(MainForm->Window()->Surface);
            // The in-memory display keeps no icon: the caption shows the application's.
            const TIcon& Icon = Application->Icon();
            const vcl::IconImage Image{Icon.Width(), Icon.Height(), Icon.Argb()};
            vcl::SurfaceSpec Look = Shown->Look;
            // Look is a copy, so the display's own surface stays as it is. It now points to a
            // local image, so the picture must be drawn before this step returns.
            Look.Icon = &Image;
            Picture = InWholeUnits(vcl::FramedPicture(Look, Shown->Pixels, PixelsPerInch, true), Scale);
        })
        .Do({"close main"});
    Session.Run();
    return Picture;
}

vcl::PixelBuffer InWholeUnits(const vcl::PixelBuffer& Picture, vcl::WaylandScale Scale)
{
    constexpr std::uint32_t Face = 0xC0C0C0;
    vcl::PixelBuffer Whole;
    // Padded must not give less than it is given: the rows below are copied at their full width.
    Whole.Resize(Scale.Padded(Picture.Width), Scale.Padded(Picture.Height));
    std::fill(Whole.Pixels.begin(), Whole.Pixels.end(), Face);
    for (int Y = 0; Y < Picture.Height; ++Y)
        std::copy(Picture.Row(Y), Picture.Row(Y) + Picture.Width, Whole.Row(Y));
    return Whole;
}

bool SameOutsideEdit(const vcl::PixelBuffer& Seen, const ExpectedDialog& Expected)
{
    const vcl::PixelBuffer& Picture = Expected.Picture;
    // Sizes are compared first, so that the loops read inside both pictures.
    if (Seen.Width != Picture.Width || Seen.Height != Picture.Height) return false;
    for (int Y = 0; Y < Picture.Height; ++Y)
        for (int X = 0; X < Picture.Width; ++X)
            if (!Expected.Edit.Contains({X, Y}) && Seen.At(X, Y) != Picture.At(X, Y)) return false;
    return true;
}

} // namespace e2e
