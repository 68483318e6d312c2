// What a window repaints when the user goes the road: only what changes on it, and afterwards
// it looks as a whole repaint would make it look.
#include "MainUnit.h"
#include "PixelCount.h"
#include "UserSession.h"
#include "forms/FormWindow.h"

#include <gtest/gtest.h>

namespace {

struct RepaintCase
{
    const char* Name;
    std::vector<std::string> Moves;
    // What then ends the exchange.
    std::vector<std::string> Rest;
};

class MainWindowRepaint : public testing::TestWithParam<RepaintCase>
{
};

std::string Spelt(const TRect& R)
{
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "-" + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom);
}

const vcl::HeadlessDisplay::Surface& MainSurface(test::UserSession& Session)
{
    return *Session.Display().Find(MainForm->Window()->Surface);
}

// The main window's button shows whether it has the focus; nothing else on the window changes
// while a modal window over it comes and goes (the window is disabled meanwhile, which does
// not show).
TEST_P(MainWindowRepaint, PresentsOnlyItsButtonAndLooksAsIfRepaintedWhole)
{
    test::UserSession Session;
    TRect Presented, Button;
    vcl::PixelBuffer Seen;
    Session.Then([&] { Session.Display().ForgetPresentedAreas(); })
        .Do(GetParam().Moves)
        .Then([&] {
            Presented = MainSurface(Session).PresentedArea;
            Button = test::OnForm(MainForm->RunOptionBitBtn);
            Seen = MainSurface(Session).Pixels;
            MainForm->Invalidate();
        })
        .Then([&] {
            EXPECT_EQ(MainSurface(Session).Pixels.Pixels, Seen.Pixels)
                << "a whole repaint changes the window";
        })
        .Do(GetParam().Rest)
        .Do({"close main"});
    EXPECT_EQ(Session.Run(), 0);
    EXPECT_FALSE(Presented.IsEmpty()) << "the button shows the focus leaving or coming back";
    EXPECT_EQ(Spelt(Presented.Union(Button)), Spelt(Button)) << "presented: " << Spelt(Presented);
}

INSTANTIATE_TEST_SUITE_P(
    Road, MainWindowRepaint,
    testing::Values(RepaintCase{"DialogOpened", {"Alt+R"}, {"Esc", "Enter"}},
                    RepaintCase{"MessageShown", {"Alt+R", "type 42", "Enter"}, {"Enter"}},
                    RepaintCase{"MessageClosed", {"Alt+R", "type 42", "Enter", "Enter"}, {}}),
    [](const testing::TestParamInfo<RepaintCase>& Info) { return Info.param.Name; });

} // namespace
