/*
 * Turns a scenario's steps into calls on the private KWin: keys and clicks become text lines for
 * its fake input, while window sizes, focus and pictures are read back from KWin. Scenarios speak
 * of client areas and KWin of whole frames, so Click and Windows convert between them with the
 * program's frame metrics at 96 dpi, which fits the output's scale of 1.
 */
#include "KWinDriver.h"

#include "ShownMessage.h"
#include "SwayDriver.h"
#include "WaylandClipboard.h"
#include "forms/WindowFrame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace e2e {

std::map<scenario::Ability, std::string> KWinDriver::Cannot() const
{
    return {{scenario::Ability::ReadEnabled,
             "Wayland tells no client whether another client's window takes input: that the main window "
             "refuses it shows in TheMainWindowIgnoresInputWhileTheDialogIsUp"}};
}

void KWinDriver::Do(const std::string& Command)
{
    // The failure is not fatal: the step returns and the scenario goes on.
    if (!FCompositor.Do(Command)) ADD_FAILURE() << "the compositor did not take \"" << Command << '"';
}

// At is in the client area: the program's own frame is around it.
void KWinDriver::Click(const std::string& Caption, TPoint At, int Button)
{
    const std::optional<KWinWindow> W = FCompositor.FindWindow(Caption);
    if (!W) return ADD_FAILURE() << "no window " << Caption << " to click";
    const vcl::FrameMetrics Frame = vcl::FrameOfSurface(LookOf(Caption), 96);
    // The frame's corner may be a fraction, so it is rounded before the offsets are added: X
    // 100.5, a left border of 4 and At.X 10 give 101 + 4 + 10 = 115. The move comes first because
    // the click line carries only a button.
    Do("move " + std::to_string(std::lround(W->X) + Frame.Left + At.X) + " " +
       std::to_string(std::lround(W->Y) + Frame.Top + At.Y));
    Do("click " + std::to_string(Button));
}

void KWinDriver::Close(const std::string& Caption)
{
    EXPECT_TRUE(FCompositor.CloseWindow(Caption)) << "KWin has no window " << Caption << " to close";
}

bool KWinDriver::Offer(const std::string& Text, bool Primary)
{
    return OfferText(FCompositor.Environment(), FCompositor.Directory(), Text, Primary);
}

std::optional<std::string> KWinDriver::Clipboard()
{
    return PasteText(FCompositor.Environment(), FCompositor.Directory(), false);
}

std::vector<scenario::TopLevel> KWinDriver::Windows()
{
    std::vector<scenario::TopLevel> Shown;
    for (const KWinWindow& W : FCompositor.Windows()) {
        const vcl::FrameMetrics Frame = vcl::FrameOfSurface(LookOf(W.Caption), 96);
        // The client size is the rounded frame size less both borders.
        Shown.push_back({W.Caption,
                         {static_cast<int>(std::lround(W.Width)) - Frame.Horizontal(),
                          static_cast<int>(std::lround(W.Height)) - Frame.Vertical()}});
    }
    return Shown;
}

std::string KWinDriver::Focused()
{
    for (const KWinWindow& W : FCompositor.Windows())
        if (W.Active) return W.Caption;
    // An empty caption means that no window is active.
    return {};
}

// The active window, when it has the caption, through KWin's screenshot of it.
bool KWinDriver::ShowsMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind)
{
    return WaitForMessage(Caption, Text, Kind, [this](const std::string& Shown) {
        // The capture takes whichever window is active, so without this check another window's
        // picture could be compared; an empty list means nothing to compare yet.
        return Focused() == Shown ? std::vector{FCompositor.CaptureActiveWindow()}
                                  : std::vector<vcl::PixelBuffer>{};
    });
}

} // namespace e2e
