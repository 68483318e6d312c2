/*
 * Scenario steps become lines for the session's virtual input or swaymsg commands, and questions
 * are answered from a fresh reading of sway's tree. The session speaks of whole windows while
 * scenarios speak of client areas, so LookOf gives the frame to add for a click and to take off
 * for a size. A step that fails is recorded as a test failure and the scenario goes on.
 */
#include "SwayDriver.h"

#include "ShownMessage.h"
#include "WaylandClipboard.h"
#include "forms/WindowFrame.h"

#include <gtest/gtest.h>

namespace e2e {

// Any caption but MainForm and Option gets the message box's look, a fixed dialog that keeps its
// close box.
vcl::SurfaceSpec LookOf(const std::string& Caption)
{
    vcl::SurfaceSpec Look;
    Look.Caption = Caption;
    if (Caption == "MainForm") return Look;
    Look.Dialog = true;
    Look.Sizeable = false;
    Look.MinimizeBox = Look.MaximizeBox = false;
    // The dialog's layout asks for no title-bar boxes at all.
    if (Caption == "Option") Look.CloseBox = false;
    return Look;
}

std::map<scenario::Ability, std::string> SwayDriver::Cannot() const
{
    return {{scenario::Ability::ReadEnabled,
             "Wayland tells no client whether another client's window takes input: that the main window "
             "refuses it shows in TheMainWindowIgnoresInputWhileTheDialogIsUp"}};
}

void SwayDriver::Do(const std::string& Command)
{
    if (!FCompositor.Do(Command)) ADD_FAILURE() << "the compositor did not take \"" << Command << '"';
}

// At is in the client area: the program's own frame is around it.
void SwayDriver::Click(const std::string& Caption, TPoint At, int Button)
{
    // Focus is not asked for, so a window behind the active one can be clicked too.
    const std::optional<SwayWindow> W = FCompositor.WaitForWindow(Caption, false);
    if (!W) return ADD_FAILURE() << "no window " << Caption << " to click";
    const vcl::FrameMetrics Frame = vcl::FrameOfSurface(LookOf(Caption), 96);
    // The click line carries no place, so the pointer must move first. For a window at 400, 0 and
    // At 10, 20 it goes to 410 plus the frame's left and 20 plus its top.
    Do("move " + std::to_string(W->Rect.Left + Frame.Left + At.X) + " " +
       std::to_string(W->Rect.Top + Frame.Top + At.Y));
    Do("click " + std::to_string(Button));
}

void SwayDriver::Close(const std::string& Caption)
{
    // sway's kill asks the window to close, as a close button does, so the program can still
    // answer it.
    EXPECT_EQ(FCompositor.Run({"swaymsg", "[title=\"" + Caption + "\"] kill"}), 0);
}

bool SwayDriver::Offer(const std::string& Text, bool Primary)
{
    return OfferText(FCompositor.Environment(), FCompositor.Directory(), Text, Primary);
}

std::optional<std::string> SwayDriver::Clipboard()
{
    return PasteText(FCompositor.Environment(), FCompositor.Directory(), false);
}

// Shown once the program frames it itself: sway frames a window until it floats.
std::vector<scenario::TopLevel> SwayDriver::Windows()
{
    std::vector<scenario::TopLevel> Shown;
    for (const SwayWindow& W : FCompositor.Windows()) {
        if (!W.OwnFrame || W.Rect.Width() == 0) continue;
        const vcl::FrameMetrics Frame = vcl::FrameOfSurface(LookOf(W.Title), 96);
        Shown.push_back({W.Title, {W.Rect.Width() - Frame.Horizontal(), W.Rect.Height() - Frame.Vertical()}});
    }
    return Shown;
}

std::string SwayDriver::Focused()
{
    // The session lists the program's windows alone: the result is empty when the focus is
    // elsewhere.
    for (const SwayWindow& W : FCompositor.Windows())
        if (W.Focused) return W.Title;
    return {};
}

// The focused window of the caption, as grim captures its rectangle of the screen.
bool SwayDriver::ShowsMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind)
{
    // With no focused box the look gives no pictures, and WaitForMessage tries again.
    return WaitForMessage(Caption, Text, Kind, [this](const std::string& Shown) {
        const std::optional<SwayWindow> Box = FCompositor.WaitForWindow(Shown);
        return Box ? std::vector{FCompositor.Capture(Box->Rect)} : std::vector<vcl::PixelBuffer>{};
    });
}

} // namespace e2e
