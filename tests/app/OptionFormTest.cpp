// The option dialog on its own, and both layouts as the program reads them.
#include "MainUnit.h"
#include "OptionUnit.h"
#include "forms/FormWindow.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Builds the two forms directly under Application, with an in-memory display in place of a screen,
// and checks the dialog's value, the way it closes, its caret timer and the properties both
// layouts give. gtest makes a new fixture for each test, so display and program scope start
// afresh, and the forms, being locals of the test bodies, are gone before that scope ends.
// ShowModal returns only when the dialog closes, so a test that calls it must first give the
// display a callback through SetUser. That callback plays the user from inside the modal loop, and
// the results are read after ShowModal returns.
class OptionFormTest : public testing::Test
{
protected:
    // Ownership of the display passes to FProgram, while FDisplay stays as a plain pointer for
    // driving it and must not be deleted here. FDisplay has to be declared first, because members
    // are initialised in declaration order and FProgram is built from it.
    OptionFormTest() : FDisplay(new vcl::HeadlessDisplay), FProgram(std::unique_ptr<vcl::Display>(FDisplay))
    {
    }

    vcl::HeadlessDisplay* FDisplay;
    vcl::ProgramScope FProgram;
};

TEST_F(OptionFormTest, FreshDialogHoldsZeroAndShowsTheLayoutText)
{
    TOptionForm Dialog(Application);
    // The value and the text are separate: the layout's "100" does not reach the value by itself.
    EXPECT_EQ(Dialog.GetOption(), 0);
    EXPECT_EQ(Dialog.OptionEdit->Text(), "100");
}

TEST_F(OptionFormTest, SetOptionWritesValueAndDecimalText)
{
    // INT_MIN is the one int whose negation overflows, so a conversion that dropped the sign first
    // would fail on it.
    const std::pair<int, const char*> Cases[] = {
        {50, "50"}, {-12, "-12"}, {0, "0"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
    // One dialog serves all the cases, so each SetOption must also replace the text left by the
    // one before.
    TOptionForm Dialog(Application);
    for (const auto& [Value, Text] : Cases) {
        Dialog.SetOption(Value);
        EXPECT_EQ(Dialog.GetOption(), Value);
        EXPECT_EQ(Dialog.OptionEdit->Text(), Text);
    }
}

// Typing changes only the text; OK copies it into the value, Cancel and Esc leave the value.
// A text that is no number is reported by OK's handler, and the dialog still ends with OK's
// result: the value stays as it was.
TEST_F(OptionFormTest, ShowModalEndsWithTheButtonsResults)
{
    enum class Press
    {
        Enter,
        Esc,
        ClickOk
    };
    struct Case
    {
        const char* Typed;
        Press How;
        int Result;
        int Option;
        bool Reported;
    };
    const Case Cases[] = {
        {"123", Press::Enter, mrOk, 123, false}, {"-7", Press::Enter, mrOk, -7, false},
        {"123", Press::Esc, mrCancel, 9, false}, {"abc", Press::ClickOk, mrOk, 9, true},
        {"abc", Press::Enter, mrOk, 9, true},    {"", Press::Enter, mrOk, 9, true},
    };
    for (const Case& C : Cases) {
        TOptionForm Dialog(Application);
        // No case types 9, so finding 9 afterwards proves that the value was left alone.
        Dialog.SetOption(9);
        int Step = 0;
        int Boxes = 0;
        FDisplay->SetUser([&] {
            ++Step;
            if (Step == 1) {
                // The preset text is selected: typing replaces it, Backspace empties the box.
                if (*C.Typed)
                    FDisplay->Type(C.Typed);
                else
                    FDisplay->PressKey(VK_BACK);
                EXPECT_EQ(Dialog.GetOption(), 9);
                if (C.How == Press::ClickOk) {
                    // Five pixels in from the corner is well inside the button: with the layout's
                    // bounds the click lands at 109, 117 in a button of 75 by 25 at 104, 112.
                    const TRect Ok = Dialog.OkBitBtn->BoundsRect();
                    FDisplay->Click(Dialog.Window()->Surface, Ok.Left + 5, Ok.Top + 5);
                } else {
                    FDisplay->PressKey(C.How == Press::Enter ? VK_RETURN : VK_ESCAPE);
                }
                return true;
            }
            // From the second step on, focus on another surface than the dialog's means a message
            // box is up. For "abc", step 1 types and presses OK, step 2 finds the box, counts it
            // and dismisses it with Enter. The step limit allows two boxes to be counted, enough
            // for a repeated report to fail the test.
            const vcl::SurfaceId Top = FDisplay->Focused();
            if (Step > 3 || Top == Dialog.Window()->Surface) return false;
            ++Boxes;
            FDisplay->PressKey(VK_RETURN);
            return true;
        });
        EXPECT_EQ(Dialog.ShowModal(), C.Result) << C.Typed;
        EXPECT_EQ(Dialog.GetOption(), C.Option) << C.Typed;
        EXPECT_EQ(Boxes, C.Reported ? 1 : 0) << C.Typed;
        // Closing only hides the dialog, which is why its value can still be read above.
        EXPECT_FALSE(Dialog.Visible());
    }
}

// A dialog left hidden (as one of a command that failed after it closed) wakes nobody: its
// caret stops blinking, and blinks again once the dialog shows again.
TEST_F(OptionFormTest, HiddenDialogsTimersStopUntilItShowsAgain)
{
    TOptionForm Dialog(Application);
    FDisplay->SetUser([&] {
        FDisplay->PressKey(VK_ESCAPE);
        return true;
    });
    ASSERT_EQ(Dialog.ShowModal(), mrCancel);
    const bool Phase = Dialog.OptionEdit->CaretShown();
    const auto End = FDisplay->Now() + std::chrono::seconds(10);
    FDisplay->Wait(std::chrono::seconds(10));
    // Each wake on a timer lets only part of the time pass.
    int Steps = 0;
    while (FDisplay->Now() < End) {
        const auto Before = FDisplay->Now();
        Application->HandleMessage();
        Steps += FDisplay->Now() != Before;
    }
    // With no timer due, the clock covers the ten seconds in one jump. A caret still blinking
    // every 530 ms would break them into about nineteen.
    EXPECT_EQ(Steps, 1) << "the hidden dialog woke the loop";
    // An even number of blinks would end in the same phase, so this check needs the step count
    // beside it.
    EXPECT_EQ(Dialog.OptionEdit->CaretShown(), Phase);

    int Step = 0;
    FDisplay->SetUser([&] {
        // The first call finds the caret lit and lets one blink interval pass; the second must
        // find it dark, then closes the dialog.
        if (Step++ == 0) {
            EXPECT_TRUE(Dialog.OptionEdit->CaretShown());
            FDisplay->Wait(std::chrono::milliseconds(530));
        } else {
            EXPECT_FALSE(Dialog.OptionEdit->CaretShown()) << "the caret does not blink again";
            FDisplay->PressKey(VK_ESCAPE);
        }
        return true;
    });
    EXPECT_EQ(Dialog.ShowModal(), mrCancel);
}

TEST_F(OptionFormTest, DialogLayoutCarriesItsDesign)
{
    TOptionForm Dialog(Application);
    EXPECT_EQ(Dialog.Name(), "OptionForm");
    EXPECT_EQ(Dialog.Caption(), "Option");
    EXPECT_EQ(Dialog.BorderStyle(), bsDialog);
    EXPECT_TRUE(Dialog.BorderIcons().Empty());
    EXPECT_EQ(Dialog.ClientWidth(), 289);
    EXPECT_EQ(Dialog.ClientHeight(), 160);
    EXPECT_EQ(Dialog.Left(), 336);
    EXPECT_EQ(Dialog.Top(), 218);
    EXPECT_EQ(Dialog.Font().Name, "MS Sans Serif");
    EXPECT_EQ(Dialog.Font().Height, -11);
    EXPECT_EQ(Dialog.Color(), clBtnFace);
    EXPECT_EQ(Dialog.OptionEdit->BoundsRect(), Bounds(112, 56, 121, 21));
    EXPECT_EQ(Dialog.OptionEdit->ImeName, "Microsoft IME 2003");
    EXPECT_EQ(Dialog.OptionEdit->TabOrder(), 0);
    EXPECT_EQ(Dialog.OptionLabel->Caption(), "Option");
    EXPECT_EQ(Dialog.OptionLabel->Left(), 72);
    EXPECT_EQ(Dialog.OptionLabel->Top(), 60);
    EXPECT_EQ(Dialog.OkBitBtn->BoundsRect(), Bounds(104, 112, 75, 25));
    // Default lets Enter press this button and Cancel below lets Esc press the other, which the
    // keyboard cases of the modal test depend on.
    EXPECT_TRUE(Dialog.OkBitBtn->Default);
    EXPECT_EQ(Dialog.OkBitBtn->ModalResult, mrOk);
    EXPECT_EQ(Dialog.OkBitBtn->TabOrder(), 1);
    // The glyph bitmap holds two 18 by 18 images side by side, hence a width of 36.
    EXPECT_EQ(Dialog.OkBitBtn->NumGlyphs(), 2);
    EXPECT_EQ(Dialog.OkBitBtn->Glyph().Width(), 36);
    EXPECT_EQ(Dialog.OkBitBtn->Glyph().Height(), 18);
    EXPECT_EQ(Dialog.OkBitBtn->Glyph().TransparentPixel(), 0x808000u);
    EXPECT_EQ(Dialog.BitBtn1->BoundsRect(), Bounds(192, 112, 75, 25));
    EXPECT_EQ(Dialog.BitBtn1->Kind(), bkCancel);
    EXPECT_EQ(Dialog.BitBtn1->Caption(), "Cancel");
    EXPECT_TRUE(Dialog.BitBtn1->Cancel);
    EXPECT_EQ(Dialog.BitBtn1->ModalResult, mrCancel);
    EXPECT_EQ(Dialog.BitBtn1->TabOrder(), 2);
}

TEST_F(OptionFormTest, MainLayoutCarriesItsDesign)
{
    TMainForm Main(Application);
    EXPECT_EQ(Main.Name(), "MainForm");
    EXPECT_EQ(Main.Caption(), "MainForm");
    EXPECT_EQ(Main.BorderStyle(), bsSizeable);
    // Bounds takes left, top, width and height. The client size follows from it: 545 - 2 * 4 = 537
    // wide and 342 - 2 * 4 - 19 = 315 high.
    EXPECT_EQ(Main.BoundsRect(), Bounds(192, 114, 545, 342));
    // The resizable frame's fixed metrics: 4-pixel borders and a 19-pixel caption.
    EXPECT_EQ(Main.ClientWidth(), 537);
    EXPECT_EQ(Main.ClientHeight(), 315);
    EXPECT_EQ(Main.RunOptionBitBtn->BoundsRect(), Bounds(400, 56, 86, 25));
    EXPECT_EQ(Main.RunOptionBitBtn->Caption(), "&Run Option");
    // The ampersand stays in the caption and marks the next letter as the Alt key's.
    EXPECT_EQ(Main.RunOptionBitBtn->Mnemonic(), static_cast<unsigned>('R'));
    EXPECT_EQ(Main.RunOptionBitBtn->Glyph().Width(), 36);
    EXPECT_EQ(Main.RunOptionBitBtn->Glyph().TransparentPixel(), 0x808000u);
    // Checks only that a handler is attached; it is not called here.
    EXPECT_TRUE(static_cast<bool>(Main.RunOptionBitBtn->OnClick));
}

} // namespace
