// What is Wayland's own in the real program's life on a private headless sway (its frames, key
// repeat, dead keys, the input method, the compositor's end), driven through a virtual keyboard
// and pointer; message boxes are compared pixel for pixel, frame included, with the in-memory
// rendering. The user's road is in the scenario table (tests/scenarios), which
// WaylandScenariosTest.cpp runs here.
#include "ExpectedBox.h"
#include "ExpectedDialog.h"
#include "MappedLibraries.h"
#include "ProcessStatus.h"
#include "SwayDriver.h"
#include "forms/WindowFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

constexpr std::uint32_t Navy = 0x000080, Face = 0xC0C0C0;
// The dialog's box for the number, in its client area, as its layout puts it.
constexpr TRect EditBox{112, 56, 112 + 121, 56 + 21};

class WaylandEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!e2e::OnPath("sway") || !e2e::OnPath("grim") || !e2e::OnPath("swaymsg"))
            GTEST_SKIP() << "needs sway and grim";
        Driver.emplace(::testing::UnitTest::GetInstance()->current_test_info()->name(), Scale());
        Session = &Driver->Compositor();
        ASSERT_TRUE(Session->Started())
            << "sway or its virtual input did not start, see " << Session->Directory();
        Session->StartProgram();
        Main = Session->WaitForWindow("MainForm");
        ASSERT_TRUE(Main) << Session->ProgramErrors();
    }
    virtual int Scale() const { return 1; }

    bool OpenDialog() { return Session->Do("key alt+r") && Session->WaitForWindow("Option"); }

    // The box that comes up shows Text, its frame and client pixel for pixel as the in-memory
    // display renders them; Enter then dismisses it and the focus goes back to Next (nothing:
    // another box follows).
    void ExpectBox(const std::string& Text, vcl::MessageKind Kind = vcl::MessageKind::Information,
                   const std::string& Next = "MainForm")
    {
        EXPECT_TRUE(Driver->ShowsMessage("OptionApp", Text, Kind))
            << "the box differs from the in-memory rendering of " << Text;
        ASSERT_TRUE(Session->Do("key Return"));
        if (Next.empty()) return;
        EXPECT_TRUE(Session->WaitForNoWindow("OptionApp"));
        EXPECT_TRUE(Session->WaitForWindow(Next));
    }

    // The window captioned Caption comes to show Expected (outside its edit box, if it has
    // one), moved to the output's corner first: at scale 2 the output is 512 x 384 units, and a
    // window placed for scale 1 lies partly outside it, where no screenshot reaches.
    void ExpectWindow(const std::string& Caption, const e2e::ExpectedDialog& Expected, int PixelsPerInch)
    {
        // sway may not match the window by its title yet when it is first listed.
        const auto MovedBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Session->Run({"swaymsg", "[title=\"" + Caption + "\"] move position 0 0"}) != 0)
            ASSERT_LT(std::chrono::steady_clock::now(), MovedBy) << "sway did not move " << Caption;
        ASSERT_TRUE(Session->Do("move 500 380")) << "the pointer out of the way";
        vcl::PixelBuffer Seen;
        const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            const std::optional<e2e::SwayWindow> W = Session->WaitForWindow(Caption);
            ASSERT_TRUE(W) << "no window " << Caption;
            Seen = Session->Capture(W->Rect);
        } while (!e2e::SameOutsideEdit(Seen, Expected) && std::chrono::steady_clock::now() < GiveUpAt);
        ASSERT_EQ(Seen.Width, Expected.Picture.Width)
            << Caption << " at " << PixelsPerInch << " pixels per inch";
        ASSERT_EQ(Seen.Height, Expected.Picture.Height);
        EXPECT_TRUE(e2e::SameOutsideEdit(Seen, Expected))
            << Caption << " differs from the in-memory rendering at " << PixelsPerInch << " pixels per inch";
    }

    void ExpectDialog(const std::string& Typed, int PixelsPerInch)
    {
        ExpectWindow("Option",
                     e2e::RenderDialog(Typed, vcl::WaylandScale::FromInteger(PixelsPerInch / 96), true),
                     PixelsPerInch);
    }

    void ExpectBoxAt(const std::string& Text, int PixelsPerInch)
    {
        const vcl::PixelBuffer Framed = vcl::FramedPicture(
            e2e::LookOf("OptionApp"),
            e2e::RenderMessageBox(Text, vcl::MessageKind::Information, PixelsPerInch), PixelsPerInch, true);
        ExpectWindow("OptionApp",
                     {e2e::InWholeUnits(Framed, vcl::WaylandScale::FromInteger(PixelsPerInch / 96)), {}},
                     PixelsPerInch);
    }

    // The output's scale changed to Scale while the dialog is up: the dialog is drawn again at
    // once at the new density, as a start there draws it, with what the user typed; so is the
    // box that follows.
    void ExpectScaleChangeFollowed(int NewScale)
    {
        ASSERT_TRUE(OpenDialog());
        ASSERT_TRUE(Session->Do("type 1234"));
        ExpectDialog("1234", 96 * Scale());
        ASSERT_EQ(Session->Run({"swaymsg", "output HEADLESS-1 scale " + std::to_string(NewScale)}), 0);
        ExpectDialog("1234", 96 * NewScale);
        ASSERT_TRUE(Session->Do("key Return"));
        ExpectBoxAt("1234", 96 * NewScale);
    }

    // Clicks At, in window pixels of W.
    bool Click(const e2e::SwayWindow& W, TPoint At)
    {
        return Session->Do("move " + std::to_string(W.Rect.Left + At.X) + " " +
                           std::to_string(W.Rect.Top + At.Y)) &&
               Session->Do("click 1");
    }

    // W's picture once its caption bar shows it active: the compositor's word that it is
    // focused may come before the program has painted it so.
    vcl::PixelBuffer CaptureActive(const e2e::SwayWindow& W)
    {
        vcl::PixelBuffer Shot;
        const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            Shot = Session->Capture(W.Rect);
        } while ((Shot.Width == 0 || Shot.At(Shot.Width / 2, 5 * Scale()) != Navy) &&
                 std::chrono::steady_clock::now() < GiveUpAt);
        return Shot;
    }

    std::optional<e2e::SwayDriver> Driver;
    e2e::SwaySession* Session = nullptr;
    std::optional<e2e::SwayWindow> Main;
};

// Each display is a module loaded only once chosen: on Wayland no X library is mapped, though
// DISPLAY may name a server too.
TEST_F(WaylandEndToEnd, OnlyTheWaylandDisplayIsLoaded)
{
    const std::set<std::string> Mapped = e2e::MappedLibraries(Session->Program().Pid());
    EXPECT_TRUE(Mapped.contains("vcl-wayland.so"));
    EXPECT_TRUE(e2e::AnyStartsWith(Mapped, "libwayland-client.so"));
    for (const char* Absent : {"vcl-x11.so", "libX11.so", "libxcb.so", "libXext.so"})
        EXPECT_FALSE(e2e::AnyStartsWith(Mapped, Absent)) << Absent;
}

TEST_F(WaylandEndToEnd, DeadKeysComposeThroughTheLocalesTable)
{
    ASSERT_TRUE(OpenDialog());
    for (const char* Key : {"dead_acute", "e", "dead_diaeresis", "u", "Return"})
        ASSERT_TRUE(Session->Do(std::string("key ") + Key)) << Key;
    ExpectBox("'\xC3\xA9\xC3\xBC' is not a valid integer value", vcl::MessageKind::Error, "");
    ExpectBox("50");
}

TEST_F(WaylandEndToEnd, AHeldKeyRepeatsAtTheCompositorsRate)
{
    ASSERT_TRUE(OpenDialog());
    ASSERT_TRUE(Session->Do("type 1234"));
    // sway's rate: 25 a second after 600 ms; three seconds of BackSpace clear the four digits
    // on a slow machine too.
    ASSERT_TRUE(Session->Do("press BackSpace"));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(Session->Do("release BackSpace"));
    ASSERT_TRUE(Session->Do("type 7"));
    ASSERT_TRUE(Session->Do("key Return"));
    ExpectBox("7");
}

// An offer far over the cap is given up at the cap, and the buffer it was read into never
// doubled past it: the program's peak memory grows by the cap, not twice the cap, and the
// dialog goes on as if there had been nothing to paste.
TEST_F(WaylandEndToEnd, APasteOverTheCapIsGivenUpWithinTheCapsMemory)
{
    if (!e2e::OnPath("wl-copy")) GTEST_SKIP() << "needs wl-copy";
    // A buffer that doubles holds twice the cap; the sanitizer build's shadow memory adds an
    // eighth to what the program holds.
    constexpr long CapKilobytes = 64 * 1024;
    constexpr long AllowedGrowthKilobytes = CapKilobytes * 3 / 2;
    ASSERT_EQ(Session->Run({"sh", "-c", "head -c 209715200 /dev/zero | tr '\\0' 7 | wl-copy"}), 0);
    ASSERT_TRUE(OpenDialog());
    const long Before = e2e::StatusKilobytes(Session->Program().Pid(), "VmHWM");
    ASSERT_TRUE(Session->Do("key ctrl+v"));
    ASSERT_TRUE(Session->Do("type 8"));
    ASSERT_TRUE(Session->Do("key Return"));
    ExpectBox("8");
    const long After = e2e::StatusKilobytes(Session->Program().Pid(), "VmHWM");
    std::cout << "peak memory before the paste " << Before << " kB, after " << After << " kB\n";
    EXPECT_GT(After, Before + CapKilobytes / 2) << "the offer was not read";
    EXPECT_LT(After, Before + AllowedGrowthKilobytes);
}

TEST_F(WaylandEndToEnd, TheBoxsCloseBoxAndTheMainWindowsCloseRequestEndThem)
{
    ASSERT_TRUE(OpenDialog());
    ASSERT_TRUE(Session->Do("key Return"));
    const std::optional<e2e::SwayWindow> Box = Session->WaitForWindow("OptionApp");
    ASSERT_TRUE(Box);
    // The close box: 16 x 14 pixels, two in from the caption bar's right end.
    ASSERT_TRUE(Click(*Box, {Box->Rect.Width() - 3 - 2 - 8, 3 + 2 + 7}));
    EXPECT_TRUE(Session->WaitForNoWindow("OptionApp"));
    ASSERT_TRUE(Session->WaitForWindow("MainForm"));
    EXPECT_EQ(Session->Run({"swaymsg", "[title=\"MainForm\"] kill"}), 0);
    EXPECT_EQ(Session->Program().Wait(10000), 0) << Session->ProgramErrors();
}

TEST_F(WaylandEndToEnd, FramesHaveTheBoxesTheirWindowsAskFor)
{
    const auto FaceAt = [](const vcl::PixelBuffer& Shot, int X, int Y) { return Shot.At(X, Y) == Face; };
    const vcl::PixelBuffer MainShot = CaptureActive(*Main);
    ASSERT_EQ(MainShot.Width, Main->Rect.Width());
    const int Right = MainShot.Width - 4 - 2;
    // Close, maximise, minimise: the lower left inside each box is face; the icon is no caption.
    for (const int BoxRight : {Right, Right - 18, Right - 34})
        EXPECT_TRUE(FaceAt(MainShot, BoxRight - 16 + 2, 4 + 2 + 11)) << "no box ending at " << BoxRight;
    bool IconSeen = false;
    for (int Y = 5; Y < 5 + 16; ++Y)
        for (int X = 5; X < 5 + 16; ++X) IconSeen = IconSeen || MainShot.At(X, Y) != MainShot.At(4, 4 + 9);
    EXPECT_TRUE(IconSeen) << "no system menu icon";

    ASSERT_TRUE(OpenDialog());
    const std::optional<e2e::SwayWindow> Dialog = Session->WaitForWindow("Option");
    ASSERT_TRUE(Dialog);
    const vcl::PixelBuffer DialogShot = CaptureActive(*Dialog);
    ASSERT_EQ(DialogShot.Width, Dialog->Rect.Width());
    int BarEnd = 0;
    for (int X = 3; X < DialogShot.Width - 3; ++X)
        if (DialogShot.At(X, 3 + 9) == Navy || DialogShot.At(X, 3 + 9) == 0xFFFFFF) BarEnd = X;
    EXPECT_EQ(BarEnd, DialogShot.Width - 4)
        << "the dialog's caption bar does not reach its end: a box is there";
    EXPECT_EQ(DialogShot.At(3 + 1, 3 + 1), Navy) << "the dialog's caption bar has an icon";
}

// sway offers its own frames until a window floats, then leaves them to the program, and
// goes on repeating the size the window had in its frames: the window must stay the layout's
// client area in the program's frame, through the switch and through the dialog's and the
// box's coming and going (each change of focus brings such a repeat).
TEST_F(WaylandEndToEnd, TheMainWindowIsTheLayoutsClientAreaInItsFrame)
{
    const vcl::FrameMetrics Frame = vcl::FrameOfSurface(vcl::SurfaceSpec{}, 96);
    const TSize Framed{537 + Frame.Horizontal(), 315 + Frame.Vertical()};
    const auto SizeOf = [](const e2e::SwayWindow& W) { return TSize{W.Rect.Width(), W.Rect.Height()}; };
    const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Main && SizeOf(*Main) != Framed && std::chrono::steady_clock::now() < GiveUpAt)
        Main = Session->WaitForWindow("MainForm");
    ASSERT_TRUE(Main);
    EXPECT_EQ(Main->Rect.Width() - Frame.Horizontal(), 537);
    EXPECT_EQ(Main->Rect.Height() - Frame.Vertical(), 315);

    ASSERT_TRUE(OpenDialog());
    ASSERT_TRUE(Session->Do("key Escape"));
    ExpectBox("50");
    // Painted active again: whatever the program made of its losing the focus is drawn.
    ASSERT_EQ(CaptureActive(*Session->FindWindow("MainForm")).At(Main->Rect.Width() / 2, 5), Navy);
    const std::optional<e2e::SwayWindow> After = Session->FindWindow("MainForm");
    ASSERT_TRUE(After);
    EXPECT_EQ(After->Rect.Width() - Frame.Horizontal(), 537);
    EXPECT_EQ(After->Rect.Height() - Frame.Vertical(), 315);
}

TEST_F(WaylandEndToEnd, TheCaptionMovesTheMainWindowAndItsBorderResizesIt)
{
    const auto Move = [&](TPoint To) {
        return Session->Do("move " + std::to_string(To.X) + " " + std::to_string(To.Y));
    };
    const auto Rect = [&] {
        const std::optional<e2e::SwayWindow> W = Session->FindWindow("MainForm");
        return W ? W->Rect : TRect{};
    };
    // The corner a move (the top left) or a resize (the bottom right) changes.
    const auto Corner = [](bool TopLeft, const TRect& R) {
        return TopLeft ? TPoint{R.Left, R.Top} : TPoint{R.Right, R.Bottom};
    };
    // The compositor takes the move or resize only while the button is still down when the
    // program's request arrives: the pointer stays about From until the window follows it.
    const auto Drag = [&](bool TopLeft, TPoint From, TPoint To) {
        const TPoint Before = Corner(TopLeft, Rect());
        if (!Move(From) || !Session->Do("down 1")) return false;
        const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int Step = 1; Corner(TopLeft, Rect()) == Before && std::chrono::steady_clock::now() < GiveUpAt;
             ++Step)
            if (!Move({From.X + Step % 2, From.Y})) return false;
        return Move(To) && Session->Do("up 1");
    };
    // Within a pixel: the pointer was one pixel off From when the compositor took the drag.
    const auto WaitForCorner = [&](bool TopLeft, TPoint Wanted) {
        const auto Near = [&](TPoint P) { return std::abs(P.X - Wanted.X) <= 1 && P.Y == Wanted.Y; };
        const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        TRect Seen;
        do {
            Seen = Rect();
        } while (!Near(Corner(TopLeft, Seen)) && std::chrono::steady_clock::now() < GiveUpAt);
        return Near(Corner(TopLeft, Seen));
    };
    // A drag the compositor took late (a slow program, a busy machine) moves the corner less than
    // the pointer went: it is dragged again from where it stands, to the same place.
    const auto DragCornerTo = [&](bool TopLeft, TPoint Grip, TPoint Wanted) {
        for (int Attempt = 0; Attempt < 3; ++Attempt) {
            const TPoint From = Corner(TopLeft, Rect());
            const TPoint Pressed{From.X + Grip.X, From.Y + Grip.Y};
            if (!Drag(TopLeft, Pressed, {Pressed.X + Wanted.X - From.X, Pressed.Y + Wanted.Y - From.Y}))
                return false;
            if (WaitForCorner(TopLeft, Wanted)) return true;
        }
        return false;
    };
    const TRect Start = Main->Rect;
    EXPECT_TRUE(DragCornerTo(true, {200, 10}, {Start.Left + 100, Start.Top + 100}))
        << "the caption did not move the window";
    const TRect Moved = Rect();
    EXPECT_TRUE(DragCornerTo(false, {-2, -2}, {Moved.Right + 50, Moved.Bottom + 30}))
        << "the border did not resize the window";
    const TRect Resized = Rect();
    EXPECT_EQ(Resized.Left, Moved.Left);
    // The client area followed: the frame is drawn around the new size, once the program has
    // painted it.
    ASSERT_TRUE(Move({1000, 700}));
    vcl::PixelBuffer Shot;
    const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        Shot = CaptureActive(*Session->FindWindow("MainForm"));
    } while ((Shot.Width != Resized.Width() || Shot.At(Shot.Width - 1, Shot.Height / 2) != 0) &&
             std::chrono::steady_clock::now() < GiveUpAt);
    ASSERT_EQ(Shot.Width, Resized.Width());
    EXPECT_EQ(Shot.At(Shot.Width - 1, Shot.Height / 2), 0x000000u) << "the right edge is not the frame's";
    EXPECT_EQ(Shot.At(Shot.Width - 4 - 2 - 8, 4 + 2 + 11), Face)
        << "the close box did not move with the border";
}

// The test input method composes a word in the dialog's box, all of it the segment being
// converted, then commits it: the pre-edit shows marked in the box, starting at the caret,
// and the commit is the box's text, without pressing OK. The input method is on only while a
// text box has the focus.
TEST_F(WaylandEndToEnd, AnInputMethodComposesInTheBoxAndCommitsItsText)
{
    e2e::Child Method({TEST_INPUT_METHOD_PATH}, Session->Environment(), Session->Directory() + "/method.log",
                      true);
    ASSERT_EQ(Method.ReadLine(20000), "ok") << Session->ReadFile("method.log");
    const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    const auto Becomes = [&](const std::string& Wanted) {
        std::string State;
        while ((State = Method.Ask("state").value_or("")) != Wanted &&
               std::chrono::steady_clock::now() < GiveUpAt) {
        }
        return State == Wanted;
    };
    ASSERT_TRUE(OpenDialog());
    ASSERT_TRUE(Becomes("active")) << "the box's text input was not enabled";
    ASSERT_TRUE(Session->Do("key Tab"));
    ASSERT_TRUE(Becomes("inactive")) << "the text input stayed on for the OK button";
    ASSERT_TRUE(Session->Do("key shift+Tab"));
    ASSERT_TRUE(Becomes("active"));
    ASSERT_TRUE(Session->Do("key BackSpace"));
    ASSERT_EQ(Method.Ask("preedit abc"), "ok");

    const std::optional<e2e::SwayWindow> Dialog = Session->WaitForWindow("Option");
    ASSERT_TRUE(Dialog);
    const vcl::FrameMetrics Frame = vcl::FrameOfSurface(e2e::LookOf("Option"), 96);
    const TRect Box = EditBox.Offset(Frame.Left, Frame.Top);
    int Marked = 0, Leftmost = Box.Right;
    while (Marked <= 40 && std::chrono::steady_clock::now() < GiveUpAt) {
        const vcl::PixelBuffer Shot = Session->Capture(Dialog->Rect);
        Marked = 0;
        for (int Y = Box.Top; Y < Box.Bottom && Y < Shot.Height; ++Y)
            for (int X = Box.Left; X < Box.Right && X < Shot.Width; ++X)
                if (Shot.At(X, Y) == Navy) {
                    ++Marked;
                    Leftmost = std::min(Leftmost, X);
                }
    }
    EXPECT_GT(Marked, 40) << "no segment marked in the box";
    EXPECT_LE(Leftmost, Box.Left + 6) << "the pre-edit starts at the caret";

    ASSERT_EQ(Method.Ask("commit abc"), "ok");
    ASSERT_TRUE(Session->Do("key Return"));
    ExpectBox("'abc' is not a valid integer value", vcl::MessageKind::Error, "");
    ExpectBox("50");
    // The main window has no text box: the input method is off there.
    EXPECT_TRUE(Becomes("inactive"));
}

TEST_F(WaylandEndToEnd, ALostCompositorEndsTheProgramWithOneLine)
{
    Session->KillCompositor();
    EXPECT_EQ(Session->Program().Wait(10000), 1);
    const std::string Errors = Session->ProgramErrors();
    EXPECT_EQ(std::count(Errors.begin(), Errors.end(), '\n'), 1) << Errors;
    EXPECT_NE(Errors.find("Wayland compositor"), std::string::npos) << Errors;
}

class WaylandAtScale2 : public WaylandEndToEnd
{
    int Scale() const override { return 2; }
};

TEST_F(WaylandEndToEnd, AScaleChangedToTwoWhileTheDialogIsUpRedrawsItAtDoubleDensity)
{
    ExpectScaleChangeFollowed(2);
}

TEST_F(WaylandAtScale2, AScaleChangedToOneWhileTheDialogIsUpRedrawsItAtItsOwnDensity)
{
    ExpectScaleChangeFollowed(1);
}

TEST_F(WaylandAtScale2, DrawsTwicePixelsWithTwiceTheFrame)
{
    const vcl::PixelBuffer Shot = CaptureActive(*Main);
    ASSERT_EQ(Shot.Width, 2 * Main->Rect.Width());
    int CaptionRows = 0;
    for (int Y = 0; Y < Shot.Height; ++Y) CaptionRows += Shot.At(Shot.Width / 2, Y) == Navy;
    EXPECT_EQ(CaptionRows, 2 * 18);
    ASSERT_TRUE(OpenDialog());
    ASSERT_TRUE(Session->Do("type 42"));
    ASSERT_TRUE(Session->Do("key Return"));
    const std::optional<e2e::SwayWindow> Box = Session->WaitForWindow("OptionApp");
    ASSERT_TRUE(Box);
    EXPECT_EQ(Session->Capture(Box->Rect).Width, 2 * Box->Rect.Width());
}

} // namespace
