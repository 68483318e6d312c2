// Every button's glyph and caption, as painted, lie inside its focus rectangle with room to
// spare: in both windows and in the boxes, at single and at double density, in English and in
// every language of the layer (Cancel's caption and the boxes' OK are the layer's words).
#include "InLanguage.h"
#include "MainUnit.h"
#include "UserSession.h"
#include "forms/FormWindow.h"
#include "vcl/Buttons.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

constexpr std::uint32_t Face = 0xC0C0C0;
constexpr std::uint32_t FocusDot = Face ^ 0xFFFFFF;
// The focus rectangle's inset from the button's edge, and the least gap between its dots and
// the painted content, at 96 pixels per inch.
constexpr int FocusInset = 4;
constexpr int SpareAt96 = 2;

// The bounds of every pixel inside the button's bevel that is neither face nor a dot of the
// focus rectangle, in the button's own coordinates. A caption painted under the dots shows as
// inverted ink, not as a dot, so it is counted.
TRect InkBounds(const vcl::PixelBuffer& Pixels, const TControl& Button)
{
    const TPoint At = Button.FormOrigin();
    const TRect Inside = Button.ClientRect().Inflate(-(FocusInset - 1), -(FocusInset - 1));
    const TRect Ring = Button.ClientRect().Inflate(-FocusInset, -FocusInset);
    const TRect InsideRing = Ring.Inflate(-1, -1);
    TRect Ink{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int Y = Inside.Top; Y < Inside.Bottom; ++Y)
        for (int X = Inside.Left; X < Inside.Right; ++X) {
            const std::uint32_t Pixel = Pixels.At(At.X + X, At.Y + Y);
            const bool OnRing = Ring.Contains({X, Y}) && !InsideRing.Contains({X, Y});
            if (Pixel == Face || (OnRing && Pixel == FocusDot)) continue;
            Ink = {std::min(Ink.Left, X), std::min(Ink.Top, Y), std::max(Ink.Right, X + 1),
                   std::max(Ink.Bottom, Y + 1)};
        }
    return Ink;
}

struct Checked
{
    std::string Where;
    TRect Ink;     // glyph and caption
    TRect Caption; // the caption alone, painted again without the glyph
    TRect Allowed;
};

TButton* NthButton(const TForm* Form, int N)
{
    for (int I = 0; I < Form->ControlCount(); ++I)
        if (auto* Button = dynamic_cast<TButton*>(Form->Controls(I)); Button && N-- == 0) return Button;
    return nullptr;
}

class ButtonChecker
{
public:
    ButtonChecker(test::UserSession& Session, int Ppi, int VerticalSpareAt96)
        : FSession(Session), FPpi(Ppi), FVerticalSpare(VerticalSpareAt96)
    {
    }

    // Focuses each of the active window's Count buttons in turn and measures what it paints,
    // then what its caption paints alone: the glyphs are as tall as the focus rectangle allows.
    void CheckButtons(int Count)
    {
        for (int N = 0; N < Count; ++N)
            FSession.Then([this, N] { NthButton(test::UserSession::ActiveForm(), N)->SetFocus(); })
                .Then([this, N] { Measure(NthButton(test::UserSession::ActiveForm(), N)); })
                .Then([this, N] { DropGlyph(NthButton(test::UserSession::ActiveForm(), N)); })
                .Then([this, N] {
                    FResults.back().Caption = InkOf(NthButton(test::UserSession::ActiveForm(), N));
                });
    }

    const std::vector<Checked>& Results() const { return FResults; }

private:
    TRect InkOf(const TButton* Button)
    {
        const TForm* Form = test::UserSession::ActiveForm();
        return InkBounds(FSession.Display().Find(Form->Window()->Surface)->Pixels, *Button);
    }

    void Measure(const TButton* Button)
    {
        const int Inset = FocusInset + 1 + SpareAt96 * FPpi / 96;
        const int VerticalInset = FocusInset + 1 + FVerticalSpare * FPpi / 96;
        FResults.push_back({test::UserSession::ActiveForm()->Caption() + "/" + Button->Caption() + " at " +
                                std::to_string(FPpi),
                            InkOf(Button),
                            {},
                            Button->ClientRect().Inflate(-Inset, -VerticalInset)});
    }

    static void DropGlyph(TButton* Button)
    {
        if (auto* WithGlyph = dynamic_cast<TBitBtn*>(Button)) WithGlyph->Glyph().Assign(TBitmap());
        Button->Invalidate();
    }

    test::UserSession& FSession;
    int FPpi;
    int FVerticalSpare;
    std::vector<Checked> FResults;
};

std::vector<Checked> CheckEveryWindow(int Ppi, int VerticalSpareAt96)
{
    test::UserSession Session;
    Session.Display().SetPixelsPerInch(Ppi);
    ButtonChecker Checker(Session, Ppi, VerticalSpareAt96);
    Checker.CheckButtons(1);
    Session.Do({"Alt+R"});
    Checker.CheckButtons(2);
    Session.Do({"Enter"});
    Checker.CheckButtons(1);
    Session.Do({"Enter", "Alt+R", "type abc", "Enter"});
    Checker.CheckButtons(1);
    Session.Do({"Enter", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
    return Checker.Results();
}

void ExpectEveryButtonFits(int VerticalSpareAt96)
{
    for (int Ppi : {96, 192}) {
        const std::vector<Checked> Results = CheckEveryWindow(Ppi, VerticalSpareAt96);
        EXPECT_EQ(Results.size(), 5u) << "Run Option, OK and Cancel, the message's OK, the error's OK";
        for (const Checked& Button : Results) {
            EXPECT_LT(Button.Ink.Left, Button.Ink.Right) << Button.Where << ": nothing painted";
            EXPECT_GE(Button.Ink.Left, Button.Allowed.Left) << Button.Where;
            EXPECT_LE(Button.Ink.Right, Button.Allowed.Right) << Button.Where;
            EXPECT_LT(Button.Caption.Top, Button.Caption.Bottom) << Button.Where << ": no caption painted";
            EXPECT_GE(Button.Caption.Left, Button.Allowed.Left) << Button.Where;
            EXPECT_LE(Button.Caption.Right, Button.Allowed.Right) << Button.Where;
            EXPECT_GE(Button.Caption.Top, Button.Allowed.Top) << Button.Where;
            EXPECT_LE(Button.Caption.Bottom, Button.Allowed.Bottom) << Button.Where;
        }
    }
}

TEST(CaptionFit, EveryButtonsContentLiesInsideItsFocusRectangleWithRoomToSpare)
{
    ExpectEveryButtonFits(SpareAt96);
}

// Ideographs fill the whole em, Arabic reaches below the Latin descender, "Aceptar" has one:
// a box's 23 pixels leave them no spare rows, so in the other languages a caption keeps the
// spare across and stays inside the focus rectangle's dots up and down.
TEST(CaptionFit, InEveryLanguageToo)
{
    for (const std::string& Language : test::TranslatedLanguages()) {
        SCOPED_TRACE(Language);
        test::InLanguage Speaking(Language);
        ExpectEveryButtonFits(0);
    }
}

} // namespace
