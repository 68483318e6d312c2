#include "KWinDriver.h"

#include "ExpectedBox.h"
#include "SwayDriver.h"
#include "WaylandClipboard.h"
#include "forms/WindowFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace e2e {

std::map<scenario::Ability, std::string> KWinDriver::Cannot() const
{
    return {{scenario::Ability::ReadEnabled,
             "Wayland tells no client whether another client's window takes input: that the main window "
             "refuses it shows in TheMainWindowIgnoresInputWhileTheDialogIsUp"}};
}

void KWinDriver::Do(const std::string& Command)
{
    if (!FCompositor.Do(Command)) ADD_FAILURE() << "the compositor did not take \"" << Command << '"';
}

// At is in the client area: the program's own frame is around it.
void KWinDriver::Click(const std::string& Caption, TPoint At, int Button)
{
    const std::optional<KWinWindow> W = FCompositor.FindWindow(Caption);
    if (!W) return ADD_FAILURE() << "no window " << Caption << " to click";
    const vcl::FrameMetrics Frame = vcl::FrameOfSurface(LookOf(Caption), 96);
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
    return {};
}

// The active box's frame and client, pixel for pixel as the in-memory display renders them.
bool KWinDriver::ShowsMessage(const std::string& Caption, const std::string& Text, vcl::MessageKind Kind)
{
    const vcl::PixelBuffer Expected =
        vcl::FramedPicture(LookOf(Caption), RenderMessageBox(Text, Kind), 96, true);
    const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < GiveUpAt) {
        const vcl::PixelBuffer Seen =
            Focused() == Caption ? FCompositor.CaptureActiveWindow() : vcl::PixelBuffer{};
        if (Seen.Width == Expected.Width && Seen.Height == Expected.Height && Seen.Pixels == Expected.Pixels)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace e2e
