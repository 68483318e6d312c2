// The finder of the program's windows on a picture of the screen, on screens composed here:
// framed windows laid over a background and over each other, as a compositor stacks them.
#include "ScreenWindows.h"

#include "SwayDriver.h"
#include "forms/WindowFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// Each case paints its stack bottom first into an 800 x 600 buffer, runs the finder on it and
// compares the windows found with those placed. Draw and RectOf take the frame from the same look
// at 96 dpi, so the expected rectangle is the one painted. Stack tells what is painted and Seen
// what must come back, so a covered window stands in the first alone.
constexpr std::uint32_t Background = 0x1A3A5C, Face = 0xC0C0C0;

struct Placed
{
    std::string Caption;
    TSize Client;
    // The top left corner of the frame, not of the client inside it.
    TPoint At;
    bool Active = false;
};

struct Case
{
    std::string Name;
    std::vector<Placed> Stack; // bottom first
    // What the finder must see, by caption; a window hidden by those above is not seen.
    std::vector<std::string> Seen;
};

void PrintTo(const Case& C, std::ostream* Out)
{
    *Out << C.Name;
}

// A framed window of face-coloured client with a darker patch, drawn over Screen at At.
void Draw(vcl::PixelBuffer& Screen, const Placed& W)
{
    vcl::PixelBuffer Client;
    Client.Resize(W.Client.cx, W.Client.cy);
    std::fill(Client.Pixels.begin(), Client.Pixels.end(), Face);
    // The patch starts at 10, 10 and is cut to the client: a 200 x 80 client gets columns 10 to 69
    // and rows 10 to 29.
    for (int Y = 10; Y < std::min(30, W.Client.cy); ++Y)
        std::fill_n(Client.Row(Y) + 10, std::min(60, W.Client.cx - 10), 0x808080u);
    const vcl::PixelBuffer Framed = vcl::FramedPicture(e2e::LookOf(W.Caption), Client, 96, W.Active);
    // Rows are copied without clipping, so the window with its frame must lie wholly on the
    // screen.
    for (int Y = 0; Y < Framed.Height; ++Y)
        std::copy_n(Framed.Row(Y), Framed.Width, Screen.Row(W.At.Y + Y) + W.At.X);
}

TRect RectOf(const Placed& W)
{
    const vcl::FrameMetrics M = vcl::FrameOfSurface(e2e::LookOf(W.Caption), 96);
    return Bounds(W.At.X, W.At.Y, W.Client.cx + M.Horizontal(), W.Client.cy + M.Vertical());
}

class ScreenWindowsFinds : public testing::TestWithParam<Case>
{
};

TEST_P(ScreenWindowsFinds, EachWindowInSightWithItsPlaceAndState)
{
    vcl::PixelBuffer Screen;
    Screen.Resize(800, 600);
    std::fill(Screen.Pixels.begin(), Screen.Pixels.end(), Background);
    for (const Placed& W : GetParam().Stack) Draw(Screen, W);
    // All three captions are asked for in every case, so a window reported but not placed shows up
    // in the count below.
    const std::vector<e2e::ScreenWindow> Found =
        e2e::FindWindows(Screen, {"MainForm", "Option", "OptionApp"});
    ASSERT_EQ(Found.size(), GetParam().Seen.size());
    for (const std::string& Caption : GetParam().Seen) {
        // The search runs from the top of the stack down. Every caption in Seen must also be in
        // Stack, as the result is used unchecked.
        const auto Placed = std::find_if(GetParam().Stack.rbegin(), GetParam().Stack.rend(),
                                         [&](const auto& W) { return W.Caption == Caption; });
        const auto Window =
            std::find_if(Found.begin(), Found.end(), [&](const auto& W) { return W.Caption == Caption; });
        ASSERT_NE(Window, Found.end()) << Caption << " not found";
        EXPECT_EQ(Window->Rect, RectOf(*Placed)) << Caption;
        EXPECT_EQ(Window->Active, Placed->Active) << Caption;
    }
}

const Placed Main{"MainForm", {537, 315}, {40, 30}};
const Placed ActiveMain{"MainForm", {537, 315}, {40, 30}, true};
const Placed DialogOver{"Option", {289, 160}, {160, 80}, true};
// The main window's client height of 315 from 30 reaches 345, so a top of 372 leaves 27 rows for
// its frame.
const Placed DialogBelow{"Option", {289, 160}, {40, 372}, true};
const Placed ErrorBox{"OptionApp", {200, 80}, {200, 110}, true};

// In the last case the box starts at 500, 300, while the main window reaches past 577, 345: its
// bottom right corner lies under the box. The dialog and box of the other cases leave all its
// corners free.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenWindowsFinds,
    testing::Values(Case{"TheMainWindowAlone", {ActiveMain}, {"MainForm"}},
                    Case{"TheDialogOverTheInactiveMainWindow", {Main, DialogOver}, {"MainForm", "Option"}},
                    Case{
                        "TheDialogTouchingTheMainWindowsBottom", {Main, DialogBelow}, {"MainForm", "Option"}},
                    Case{"TheBoxOverTheDialogOverTheMainWindow",
                         {Main, {"Option", {289, 160}, {160, 80}}, ErrorBox},
                         {"MainForm", "Option", "OptionApp"}},
                    Case{"AWindowWhoseCornerIsCoveredIsNotSeen",
                         {Main, {"OptionApp", {200, 80}, {500, 300}, true}},
                         {"OptionApp"}}),
    [](const testing::TestParamInfo<Case>& Info) { return Info.param.Name; });

} // namespace
