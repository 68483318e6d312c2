// What a user sees, checked on the pixels the program presented to the in-memory display.
#include "MainUnit.h"
#include "OptionUnit.h"
#include "PixelCount.h"
#include "UserSession.h"
#include "forms/FormWindow.h"
#include "graphics/FontEngine.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t Olive = 0x808000;
constexpr std::uint32_t Navy = 0x000080;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Green = 0x008000;
// The focus dots are looked for as the inverse of 0xC0C0C0: 0xC0 ^ 0xFF is 0x3F in each channel,
// so 0x3F3F3F, which cannot be mistaken for Black.
constexpr std::uint32_t FocusDot = 0xC0C0C0 ^ 0xFFFFFF;

// Form must already have a window whose surface the display knows, because the result of Find is
// dereferenced at once. The reference is into the display's own surface, so each step asks for it
// again instead of keeping it.
const vcl::PixelBuffer& PixelsOf(test::UserSession& Session, const TForm* Form)
{
    return Session.Display().Find(Form->Window()->Surface)->Pixels;
}

// Pixels of one colour on the 1-pixel frame along the inside of Area.
int CountOnFrame(const vcl::PixelBuffer& Pixels, const TRect& Area, std::uint32_t Colour)
{
    // The frame is what remains when the area one pixel further in is taken away: for 10 by 10
    // pixels, 100 - 64 leaves the 36 on the edge.
    TRect Inside = Area.Inflate(-1, -1);
    return test::PixelsOfColour(Pixels, Area, Colour) - test::PixelsOfColour(Pixels, Inside, Colour);
}

TEST(Pixels, GlyphBackgroundNeverShowsAndTheDisabledImageDoes)
{
    test::UserSession Session;
    Session
        .Then([&] {
            auto* Button = MainForm->RunOptionBitBtn;
            const vcl::PixelBuffer& Pixels = PixelsOf(Session, MainForm);
            // Olive is searched for on the whole client area and not just on the button, so a
            // background drawn in the wrong place is found too.
            EXPECT_EQ(test::PixelsOfColour(Pixels, MainForm->ClientArea(), Olive), 0);
            EXPECT_GT(test::PixelsOfColour(Pixels, test::OnForm(Button), Green), 10) << "the running figure";
            // The disabled look is checked in the next step, which leaves the program a chance to
            // repaint in between.
            Button->SetEnabled(false);
        })
        .Then([&] {
            const vcl::PixelBuffer& Pixels = PixelsOf(Session, MainForm);
            EXPECT_EQ(test::PixelsOfColour(Pixels, MainForm->ClientArea(), Olive), 0);
            EXPECT_EQ(test::PixelsOfColour(Pixels, test::OnForm(MainForm->RunOptionBitBtn), Green), 0)
                << "the grey outline instead";
            MainForm->RunOptionBitBtn->SetEnabled(true);
        })
        .Do({"close main"});
    EXPECT_EQ(Session.Run(), 0);
}

TEST(Pixels, FocusedButtonHasFocusRectangleAndDefaultFrame)
{
    test::UserSession Session;
    Session.Do({"Alt+R", "Tab"})
        .Then([&] {
            TForm* Dialog = test::UserSession::ActiveForm();
            const vcl::PixelBuffer& Pixels = PixelsOf(Session, Dialog);
            auto* Ok = static_cast<TOptionForm*>(Dialog)->OkBitBtn;
            auto* Cancel = static_cast<TOptionForm*>(Dialog)->BitBtn1;
            TRect R = test::OnForm(Ok);
            // A single pixel, on the left edge and 5 below the top, stands for the whole frame.
            EXPECT_EQ(Pixels.At(R.Left, R.Top + 5), Black) << "dark default frame";
            // The rectangle is expected 4 pixels inside the button. For a button of 75 by 25 that
            // ring is 67 by 17, or 164 pixels, so more than 20 leaves ample room for the gaps
            // between the dots.
            EXPECT_GT(CountOnFrame(Pixels, R.Inflate(-4, -4), FocusDot), 20) << "dotted focus rectangle";
            EXPECT_EQ(CountOnFrame(Pixels, test::OnForm(Cancel).Inflate(-4, -4), FocusDot), 0);
        })
        .Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
}

TEST(Pixels, SelectionIsHighlightedTypingReplacesItAndTheCaretFollows)
{
    test::UserSession Session;
    Session.Do({"Alt+R"})
        .Then([&] {
            auto* Dialog = static_cast<TOptionForm*>(test::UserSession::ActiveForm());
            EXPECT_GT(test::PixelsOfColour(PixelsOf(Session, Dialog), test::OnForm(Dialog->OptionEdit), Navy),
                      30)
                << "50 selected";
        })
        .Do({"type 42"})
        .Then([&] {
            auto* Dialog = static_cast<TOptionForm*>(test::UserSession::ActiveForm());
            TEdit* Edit = Dialog->OptionEdit;
            const vcl::PixelBuffer& Pixels = PixelsOf(Session, Dialog);
            EXPECT_EQ(test::PixelsOfColour(Pixels, test::OnForm(Edit), Navy), 0);
            // TextArea counts from the edit box's corner while the pixels count from the form's,
            // hence the shift by Left and Top.
            TRect Text = Edit->TextArea().Offset(Edit->Left(), Edit->Top());
            // The caret's place follows from the width of the typed text alone, which holds as
            // long as the text is short enough not to scroll.
            int CaretX = Text.Left + vcl::FontEngine::Instance().TextWidth(Edit->Font(), "42");
            int Height = vcl::FontEngine::Instance().TextHeight(Edit->Font());
            // The strip is one pixel wide, so its black pixels are the height of the caret; one
            // pixel less than the text height is still accepted.
            EXPECT_GE(test::PixelsOfColour(Pixels, {CaretX, Text.Top, CaretX + 1, Text.Bottom}, Black),
                      Height - 1)
                << "the caret stands right after the 2";
            // No black to the right of the caret means that it is one pixel wide and that nothing
            // of the old 50 is left behind it.
            EXPECT_EQ(test::PixelsOfColour(Pixels, {CaretX + 1, Text.Top, Text.Right, Text.Bottom}, Black),
                      0);
        })
        .Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
}

TEST(Pixels, CaretBlinksOnTheDisplaysClock)
{
    test::UserSession Session;
    // Counts the black pixels in the one-pixel column just after the text, where the caret stands.
    // The column is worked out anew on each call, from the dialog active at that moment.
    auto CaretColumnInk = [&] {
        auto* Dialog = static_cast<TOptionForm*>(test::UserSession::ActiveForm());
        TEdit* Edit = Dialog->OptionEdit;
        TRect Text = Edit->TextArea().Offset(Edit->Left(), Edit->Top());
        int X = Text.Left + vcl::FontEngine::Instance().TextWidth(Edit->Font(), Edit->Text());
        return test::PixelsOfColour(PixelsOf(Session, Dialog), {X, Text.Top, X + 1, Text.Bottom}, Black);
    };
    std::vector<int> Ink;
    Session.Do({"Alt+R", "type 7"})
        .Then([&] {
            Ink.push_back(CaretColumnInk());
            // The three looks fall at about 0, 600 and 1130 ms and must find the caret on, off and
            // on. With phases of 530 ms, for example, it is off from 530 to 1060 and on again
            // until 1590, so both waits end well inside a phase.
            Session.Display().Wait(std::chrono::milliseconds(600));
        })
        .Then([&] {
            Ink.push_back(CaretColumnInk());
            Session.Display().Wait(std::chrono::milliseconds(530));
        })
        .Then([&] { Ink.push_back(CaretColumnInk()); })
        .Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
    // The elements are read by index below, so a step that did not run has to end the test here.
    ASSERT_EQ(Ink.size(), 3u);
    EXPECT_GT(Ink[0], 5);
    EXPECT_EQ(Ink[1], 0);
    EXPECT_GT(Ink[2], 5);
}

TEST(Pixels, LongTextScrollsAndKeepsTheCaretVisible)
{
    test::UserSession Session;
    Session.Do({"Alt+R", "type 1234567890123456789012345678901234567890"})
        .Then([&] {
            auto* Dialog = static_cast<TOptionForm*>(test::UserSession::ActiveForm());
            TEdit* Edit = Dialog->OptionEdit;
            EXPECT_GT(Edit->ScrollOffset(), 0);
            // Scrolling moves the text left, so the caret's place in the view is the full text
            // width less the offset: a width of 240 scrolled by 130 puts it at 110.
            int CaretX =
                vcl::FontEngine::Instance().TextWidth(Edit->Font(), Edit->Text()) - Edit->ScrollOffset();
            EXPECT_GE(CaretX, 0);
            // Strictly less, because the caret's own column must still lie inside the text area.
            EXPECT_LT(CaretX, Edit->TextArea().Width());
        })
        .Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
}

TEST(Pixels, MessageBoxGrowsWithItsTextAndStaysOnTheScreen)
{
    std::vector<TRect> Boxes;
    for (std::size_t Length : {10u, 400u, 1000u}) {
        // A fresh session for each length, so that every box is measured from the same starting
        // state.
        test::UserSession Session;
        Session.Do({"Alt+R", "type " + std::string(Length, '7'), "Enter"})
            .Then([&] { Boxes.push_back(test::UserSession::ActiveForm()->BoundsRect()); })
            .Do({"Enter", "Enter", "close main"});
        EXPECT_EQ(Session.Run(), 0);
    }
    ASSERT_EQ(Boxes.size(), 3u);
    // Only the first two widths are compared; the box for 1000 digits is held to the screen's
    // edges alone, since a box that stays on the screen cannot widen without end.
    EXPECT_GT(Boxes[1].Width(), Boxes[0].Width());
    for (const TRect& Box : Boxes) {
        EXPECT_GE(Box.Left, 0);
        EXPECT_GE(Box.Top, 0);
        EXPECT_LE(Box.Right, 1280);
        EXPECT_LE(Box.Bottom, 1024);
    }
}

TEST(Pixels, AtDoubleDensityEveryControlDoubles)
{
    test::UserSession Session;
    // Set before the dialog is opened, so that it is built at this density. 192 is twice the usual
    // 96, and every expected number below is double its value there: the client width 578 is 2 *
    // 289.
    Session.Display().SetPixelsPerInch(192);
    Session.Do({"Alt+R"})
        .Then([&] {
            auto* Dialog = static_cast<TOptionForm*>(test::UserSession::ActiveForm());
            EXPECT_EQ(Dialog->ClientWidth(), 578);
            EXPECT_EQ(Dialog->ClientHeight(), 320);
            // Bounds takes left, top, width and height, so this is the box at 112, 56 with a size
            // of 121 by 21, doubled.
            EXPECT_EQ(Dialog->OptionEdit->BoundsRect(), Bounds(224, 112, 242, 42));
            EXPECT_EQ(Dialog->OkBitBtn->BoundsRect(), Bounds(208, 224, 150, 50));
            EXPECT_EQ(Dialog->BitBtn1->BoundsRect(), Bounds(384, 224, 150, 50));
            EXPECT_EQ(Dialog->OptionLabel->Top(), 120);
            EXPECT_EQ(Dialog->OkBitBtn->Glyph().Width(), 72);
            // A negative Height gives the size of the characters without the leading above them,
            // so the sign stays and -11 becomes -22.
            EXPECT_EQ(Dialog->Font().Height, -22);
            EXPECT_EQ(MainForm->RunOptionBitBtn->BoundsRect(), Bounds(800, 112, 172, 50));
        })
        .Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
}

} // namespace
