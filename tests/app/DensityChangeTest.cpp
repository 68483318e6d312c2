// The screen's density changes while the dialog is up (a window moved to another monitor, a
// scale changed in the desktop's settings): the dialog and the main window are laid out and
// drawn again at the new density at once, as if the program had started there, and the edit
// box keeps what the user typed, selected and where the caret is.
#include "MainUnit.h"
#include "OptionUnit.h"
#include "UserSession.h"
#include "forms/FormWindow.h"

#include <gtest/gtest.h>

namespace {

// What the user sees of both windows and of the edit box.
struct Seen
{
    TSize Dialog;
    TSize Main;
    TRect Edit;
    int FontHeight = 0;
    int GlyphWidth = 0;
    AnsiString Text;
    int SelStart = 0;
    int SelLength = 0;
    int Caret = 0;
    vcl::PixelBuffer DialogPixels;
    vcl::PixelBuffer MainPixels;
};

Seen Look(test::UserSession& Session)
{
    auto* Dialog = static_cast<TOptionForm*>(test::UserSession::ActiveForm());
    const TEdit& Edit = *Dialog->OptionEdit;
    return {{Dialog->ClientWidth(), Dialog->ClientHeight()},
            {MainForm->ClientWidth(), MainForm->ClientHeight()},
            Edit.BoundsRect(),
            Dialog->Font().Height,
            Dialog->OkBitBtn->Glyph().Width(),
            Edit.Text(),
            Edit.SelStart(),
            Edit.SelLength(),
            Edit.CaretPosition(),
            Session.Display().Find(Dialog->Window()->Surface)->Pixels,
            Session.Display().Find(MainForm->Window()->Surface)->Pixels};
}

// The dialog with "1234" typed and "23" selected, the caret after it; Change is made before
// the look is taken.
Seen Typed(int StartPpi, const std::function<void(test::UserSession&)>& Change)
{
    test::UserSession Session;
    Session.Display().SetPixelsPerInch(StartPpi);
    Seen Result;
    Session.Do({"Alt+R", "type 1234"})
        .Then([&] {
            static_cast<TOptionForm*>(test::UserSession::ActiveForm())->OptionEdit->SetSelection(1, 3);
        })
        .Then([&] { Change(Session); })
        .Then([&] { Result = Look(Session); })
        .Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
    return Result;
}

void ExpectSameSight(const Seen& Changed, const Seen& Started)
{
    EXPECT_EQ(Changed.Dialog, Started.Dialog);
    EXPECT_EQ(Changed.Main, Started.Main);
    EXPECT_EQ(Changed.Edit, Started.Edit);
    EXPECT_EQ(Changed.FontHeight, Started.FontHeight);
    EXPECT_EQ(Changed.GlyphWidth, Started.GlyphWidth);
    EXPECT_EQ(Changed.DialogPixels.Width, Started.DialogPixels.Width);
    EXPECT_TRUE(Changed.DialogPixels.Pixels == Started.DialogPixels.Pixels) << "the dialog's pixels";
    EXPECT_TRUE(Changed.MainPixels.Pixels == Started.MainPixels.Pixels) << "the main window's pixels";
}

void ExpectSameTyping(const Seen& Changed)
{
    EXPECT_EQ(Changed.Text, "1234");
    EXPECT_EQ(Changed.SelStart, 1);
    EXPECT_EQ(Changed.SelLength, 2);
    EXPECT_EQ(Changed.Caret, 3);
}

TEST(DensityChange, FromNinetySixTheWindowsLookAsIfStartedAtTheNewDensity)
{
    const struct
    {
        int Ppi;
        TSize Dialog;
    } Cases[] = {{120, {361, 200}}, {144, {434, 240}}, {168, {506, 280}}, {192, {578, 320}}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Ppi);
        const Seen Changed =
            Typed(96, [&](test::UserSession& Session) { Session.Display().ChangePixelsPerInch(Case.Ppi); });
        const Seen Started = Typed(Case.Ppi, [](test::UserSession&) {});
        EXPECT_EQ(Changed.Dialog, Case.Dialog);
        ExpectSameSight(Changed, Started);
        ExpectSameTyping(Changed);
    }
}

TEST(DensityChange, BackFromDoubleDensityTheGlyphsAndLayoutAreTheirOwnAgain)
{
    const Seen Changed =
        Typed(192, [](test::UserSession& Session) { Session.Display().ChangePixelsPerInch(96); });
    const Seen Started = Typed(96, [](test::UserSession&) {});
    EXPECT_EQ(Changed.Dialog, (TSize{289, 160}));
    EXPECT_EQ(Changed.GlyphWidth, 36);
    ExpectSameSight(Changed, Started);
    ExpectSameTyping(Changed);
}

TEST(DensityChange, ADialogOpenedAfterTheChangeOpensAtTheNewDensity)
{
    test::UserSession Session;
    TSize Dialog;
    Session.Then([&] { Session.Display().ChangePixelsPerInch(144); })
        .Do({"Alt+R"})
        .Then([&] {
            TForm* Shown = test::UserSession::ActiveForm();
            Dialog = {Shown->ClientWidth(), Shown->ClientHeight()};
            EXPECT_EQ(Shown->CurrentPPI(), 144);
            EXPECT_EQ(MainForm->CurrentPPI(), 144);
        })
        .Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
    EXPECT_EQ(Dialog, (TSize{434, 240}));
}

TEST(DensityChange, AnOpenContextMenuIsDismissedAndTheDialogGoesOn)
{
    test::UserSession Session;
    Session.Do({"Alt+R"})
        .Then([&] { Session.Display().PressKey(VK_F10, vcl::ModShift); })
        .Then([&] {
            ASSERT_NE(Application->Popup(), nullptr) << "the menu opened";
            Session.Display().ChangePixelsPerInch(192);
        })
        .Then([&] {
            EXPECT_EQ(Application->Popup(), nullptr);
            EXPECT_EQ(test::UserSession::ActiveForm()->ClientWidth(), 578);
        })
        .Do({"type 7", "Enter", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
    EXPECT_EQ(Session.Transcript().back(), "box: 7");
}

} // namespace
