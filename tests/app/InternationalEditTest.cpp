// The edit box with text of other scripts, driven by its keys on the in-memory display: the
// caret stops between clusters only and is drawn where the shaped line puts it, Backspace and
// Delete take what the box's rule says, and a selection across a change of direction shows
// as one highlighted span for each direction's part.
#include "accessibility/AccessibleText.h"
#include "forms/FormWindow.h"
#include "forms/Program.h"
#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"
#include "platform/headless/HeadlessDisplay.h"
#include "system/Utf8.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Utf8(std::u32string_view Text)
{
    std::string Encoded;
    for (const char32_t C : Text) vcl::AppendUtf8(Encoded, C);
    return Encoded;
}

const std::u32string Arabic = U"\u0645\u0631\u062D\u0628\u0627";

class InternationalEditTest : public testing::Test
{
protected:
    InternationalEditTest()
        : FDisplay(new vcl::HeadlessDisplay), FProgram(std::unique_ptr<vcl::Display>(FDisplay)),
          FForm(new TForm(Application)), FEdit(new TEdit(FForm))
    {
        FEdit->SetParent(FForm);
        FEdit->SetBounds(8, 8, 200, 21);
        // Text in another colour than the caret's, which then is the one line of its colour.
        FEdit->Font().Color = clMaroon;
        FForm->SetClientWidth(216);
        FForm->Show();
        vcl::Event FocusIn;
        FocusIn.Type = vcl::Event::Kind::FocusIn;
        FocusIn.Surface = FForm->Window()->Surface;
        FForm->DispatchEvent(FocusIn);
        FForm->SetActiveControl(FEdit);
    }

    void Press(WORD Key, TShiftState Shift = {}) { FEdit->KeyDown(Key, Shift); }

    // The caret after each press of Key until it stops moving, from where it is.
    std::vector<int> Walk(WORD Key)
    {
        std::vector<int> Stops{FEdit->CaretPosition()};
        for (;;) {
            Press(Key);
            if (FEdit->CaretPosition() == Stops.back()) return Stops;
            Stops.push_back(FEdit->CaretPosition());
        }
    }

    // The box painted alone, at the top left of a buffer of its size.
    vcl::PixelBuffer Painted()
    {
        vcl::PixelBuffer Pixels;
        Pixels.Resize(FEdit->Width(), FEdit->Height());
        TCanvas Canvas(Pixels);
        Canvas.Font.Assign(FEdit->Font());
        FEdit->Paint(Canvas);
        return Pixels;
    }

    // The columns of the box's text cell, in the text area's coordinates, as spans of
    // neighbouring columns: those where Colour shows on some row of the cell, or with
    // Whole, on every row (the caret's line, which no glyph fills).
    std::vector<vcl::TextSpan> SpansOf(TColor Colour, bool Whole = false)
    {
        const vcl::PixelBuffer Pixels = Painted();
        const TRect Area = FEdit->TextArea();
        const int Height = vcl::FontEngine::Instance().TextHeight(FEdit->Font());
        const int Top = Area.Top + (Area.Height() - Height) / 2;
        const std::uint32_t Wanted = ColorToPixel(Colour);
        std::vector<vcl::TextSpan> Found;
        for (int X = Area.Left; X < Area.Right; ++X) {
            int Rows = 0;
            for (int Y = Top; Y < Top + Height; ++Y) Rows += Pixels.At(X, Y) == Wanted;
            if (Rows == 0 || (Whole && Rows < Height)) continue;
            const int Column = X - Area.Left;
            if (Found.empty() || Found.back().Right != Column) Found.push_back({Column, Column});
            Found.back().Right = Column + 1;
        }
        return Found;
    }

    vcl::HeadlessDisplay* FDisplay;
    vcl::ProgramScope FProgram;
    TForm* FForm;
    TEdit* FEdit;
};

// Right from the start and Left from the end stop at the same cluster boundaries, in the
// order of the text whatever its direction; the caret is drawn at the shaped line's caret
// offset for each; Backspace at the end and Delete at the start leave what the rule says.
TEST_F(InternationalEditTest, KeysStopBetweenClustersAndTheCaretIsDrawnOnTheShapedLine)
{
    struct Case
    {
        const char* What;
        std::u32string Text;
        std::vector<int> Stops; // bytes
        std::u32string AfterBackspace;
        std::u32string AfterDelete;
    };
    const Case Cases[] = {
        {"Arabic", Arabic, {0, 2, 4, 6, 8, 10}, U"\u0645\u0631\u062D\u0628", U"\u0631\u062D\u0628\u0627"},
        {"Hebrew with digits", U"\u05E9\u05DC 12", {0, 2, 4, 5, 6, 7}, U"\u05E9\u05DC 1", U"\u05DC 12"},
        {"Devanagari with a vowel sign",
         U"\u0928\u092E\u0938\u094D\u0924\u0947",
         {0, 3, 6, 18},
         U"\u0928\u092E\u0938\u094D\u0924",
         U"\u092E\u0938\u094D\u0924\u0947"},
        {"Thai",
         U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35",
         {0, 3, 9, 12, 18},
         U"\u0E2A\u0E27\u0E31\u0E2A\u0E14",
         U"\u0E27\u0E31\u0E2A\u0E14\u0E35"},
        {"e with a combining acute", U"e\u0301", {0, 3}, U"e", U""},
        {"a family", U"\U0001F468\u200D\U0001F469\u200D\U0001F467", {0, 18}, U"", U""},
        {"a flag", U"\U0001F1EF\U0001F1F5", {0, 8}, U"", U""},
    };
    for (const Case& C : Cases) {
        const std::string Text = Utf8(C.Text);
        FEdit->Text = Text;
        Press(VK_HOME);
        EXPECT_EQ(Walk(VK_RIGHT), C.Stops) << C.What;
        std::vector<int> Left = Walk(VK_LEFT);
        EXPECT_EQ(std::vector<int>(Left.rbegin(), Left.rend()), C.Stops) << C.What;

        const std::vector<int> Offsets = vcl::FontEngine::Instance().CaretOffsets(FEdit->Font(), Text);
        std::vector<std::size_t> Bytes;
        for (std::size_t Byte = 0;; Byte = vcl::NextBoundary(Text, Byte)) {
            Bytes.push_back(Byte);
            if (Byte >= Text.size()) break;
        }
        for (const int Stop : C.Stops) {
            FEdit->SetSelection(Stop, Stop);
            const std::size_t Index = static_cast<std::size_t>(
                std::find(Bytes.begin(), Bytes.end(), static_cast<std::size_t>(Stop)) - Bytes.begin());
            const std::vector<vcl::TextSpan> Caret = SpansOf(clWindowText, true);
            ASSERT_FALSE(Caret.empty()) << C.What << " at " << Stop;
            EXPECT_EQ(Caret.back().Left, Offsets[Index] - FEdit->ScrollOffset()) << C.What << " at " << Stop;
        }

        Press(VK_END);
        Press(VK_BACK);
        EXPECT_EQ(std::string(FEdit->Text), Utf8(C.AfterBackspace)) << C.What;
        FEdit->Text = Text;
        Press(VK_HOME);
        Press(VK_DELETE);
        EXPECT_EQ(std::string(FEdit->Text), Utf8(C.AfterDelete)) << C.What;
    }
}

// In a line read left to right, Arabic's first letters are at the right of its run: the
// caret at the start of Arabic text sits at the right edge of the text.
TEST_F(InternationalEditTest, TheCaretBeforeArabicIsAtItsRightEdge)
{
    FEdit->Text = Utf8(Arabic);
    Press(VK_HOME);
    const int Width = vcl::FontEngine::Instance().TextWidth(FEdit->Font(), Utf8(Arabic));
    const std::vector<vcl::TextSpan> Caret = SpansOf(clWindowText, true);
    ASSERT_FALSE(Caret.empty());
    EXPECT_EQ(Caret.back().Left, Width);
}

// "abc " then Arabic, selected from between b and c to after the second Arabic letter: the
// Latin part shows left of the Arabic run, the Arabic part at that run's right end, with the
// rest of the Arabic unselected between them.
TEST_F(InternationalEditTest, ASelectionAcrossTheChangeOfDirectionShowsAsTwoSpans)
{
    const std::string Latin = "abc ";
    const std::string Text = Latin + Utf8(Arabic);
    FEdit->Text = Text;
    FEdit->SetSelection(2, static_cast<int>(Latin.size()) + 4);
    const std::vector<vcl::TextSpan> Highlight = SpansOf(clHighlight);
    ASSERT_EQ(Highlight.size(), 2u);
    vcl::FontEngine& Engine = vcl::FontEngine::Instance();
    const int LatinWidth = Engine.TextWidth(FEdit->Font(), Latin);
    EXPECT_EQ(Highlight[0].Left, Engine.TextWidth(FEdit->Font(), "ab"));
    EXPECT_EQ(Highlight[0].Right, LatinWidth);
    EXPECT_EQ(Highlight[1].Right, Engine.TextWidth(FEdit->Font(), Text));
    EXPECT_GT(Highlight[1].Left, LatinWidth);

    FEdit->SetSelection(0, 2);
    EXPECT_EQ(SpansOf(clHighlight).size(), 1u) << "a selection in one direction is one span";
}

// What an assistive technology is told of each character's place: Arabic's first letter is
// its rightmost, each letter left of the one before it, and none is empty.
TEST_F(InternationalEditTest, EachArabicCharacterIsWhereItsGlyphShows)
{
    FEdit->Text = Utf8(Arabic);
    for (int Offset = 0; Offset < static_cast<int>(Arabic.size()); ++Offset) {
        const TRect Here = vcl::a11y::CharacterExtents(*FEdit, Offset);
        EXPECT_LT(Here.Left, Here.Right) << Offset;
        if (Offset == 0) continue;
        EXPECT_LE(Here.Right, vcl::a11y::CharacterExtents(*FEdit, Offset - 1).Left) << Offset;
    }
}

} // namespace
