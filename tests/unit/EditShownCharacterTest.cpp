// Which character of an edit box shows at a point, as assistive technology and the mouse ask:
// the cluster whose glyphs cover the column, wherever the text's direction puts it, and the
// caret kept in view in a text read right to left that is wider than the box.
#include "ProgramFixture.h"
#include "accessibility/AccessibleText.h"
#include "graphics/FontEngine.h"
#include "system/Graphemes.h"
#include "system/Utf8.h"
#include "vcl/StdCtrls.h"

#include <functional>
#include <string>
#include <vector>

namespace {

std::string Utf8(std::u32string_view Text)
{
    std::string Encoded;
    for (const char32_t C : Text) vcl::AppendUtf8(Encoded, C);
    return Encoded;
}

struct Sample
{
    const char* What;
    std::u32string Text;
};

const Sample Samples[] = {
    {"Latin", U"Run Option"},
    {"Arabic", U"\u0645\u0631\u062D\u0628\u0627"},
    {"Hebrew with digits", U"\u05E9\u05DC\u05D5\u05DD 123"},
    {"Latin then Arabic", U"abc \u0645\u0631\u062D\u0628\u0627"},
    {"e with a combining acute", U"xe\u0301y"},
};

class EditShownCharacterTest : public test::ProgramFixture
{
protected:
    EditShownCharacterTest() : FForm(new TForm(Application)), FEdit(new TEdit(FForm))
    {
        FEdit->SetParent(FForm);
        FEdit->SetBounds(0, 0, 300, 21);
        FForm->SetClientWidth(300);
        FForm->Show();
        Settle();
    }

    // The client columns where the glyphs of the cluster starting at Byte show.
    std::vector<int> ColumnsOf(const std::string& Text, std::size_t Byte)
    {
        std::vector<int> Columns;
        const std::size_t Next = vcl::NextCluster(Text, Byte);
        const int Pen = FEdit->TextArea().Left - FEdit->ScrollOffset();
        for (const vcl::TextSpan& Span : vcl::FontEngine::Instance().Spans(FEdit->Font(), Text, Byte, Next))
            for (int X = Span.Left; X < Span.Right; ++X) Columns.push_back(Pen + X);
        return Columns;
    }

    // Visit(sample, its text, the first byte of a cluster) for each cluster of each sample,
    // the sample's text in the box.
    void ForEachCluster(const std::function<void(const Sample&, const std::string&, std::size_t)>& Visit)
    {
        for (const Sample& S : Samples) {
            const std::string Text = Utf8(S.Text);
            FEdit->Text = Text;
            for (std::size_t Byte = 0; Byte < Text.size(); Byte = vcl::NextCluster(Text, Byte))
                Visit(S, Text, Byte);
        }
    }

    TForm* FForm;
    TEdit* FEdit;
};

// Every column a cluster's glyphs cover names that cluster's first byte; the columns beside
// the text name none.
TEST_F(EditShownCharacterTest, EachColumnNamesTheClusterWhoseGlyphsCoverIt)
{
    ForEachCluster([&](const Sample& S, const std::string& Text, std::size_t Byte) {
        const std::vector<int> Columns = ColumnsOf(Text, Byte);
        EXPECT_FALSE(Columns.empty()) << S.What << " at " << Byte;
        for (const int X : Columns) EXPECT_EQ(FEdit->ByteShownAt(X), Byte) << S.What << " column " << X;
    });
    for (const Sample& S : Samples) {
        const std::string Text = Utf8(S.Text);
        FEdit->Text = Text;
        const int Left = FEdit->TextArea().Left - FEdit->ScrollOffset();
        const int Width = vcl::FontEngine::Instance().TextWidth(FEdit->Font(), Text);
        EXPECT_EQ(FEdit->ByteShownAt(Left - 1), std::nullopt) << S.What;
        EXPECT_EQ(FEdit->ByteShownAt(Left + Width), std::nullopt) << S.What;
    }
}

// What a screen reader is told of a character's place and what it is told lies at the
// middle of that place agree, in either direction.
TEST_F(EditShownCharacterTest, TheMiddleOfACharactersExtentsIsThatCharacter)
{
    ForEachCluster([&](const Sample& S, const std::string& Text, std::size_t Byte) {
        const int Offset = vcl::a11y::CharacterCount(std::string_view(Text).substr(0, Byte));
        const TRect Place = vcl::a11y::CharacterExtents(*FEdit, Offset);
        const TPoint Middle{(Place.Left + Place.Right) / 2, (Place.Top + Place.Bottom) / 2};
        EXPECT_EQ(vcl::a11y::OffsetAtPoint(*FEdit, Middle), Offset) << S.What << " character " << Offset;
    });
}

// A click in the middle of a cluster's glyphs puts the caret at one of that cluster's edges
// on the screen.
TEST_F(EditShownCharacterTest, AClickPutsTheCaretAtAnEdgeOfTheClusterClicked)
{
    ForEachCluster([&](const Sample& S, const std::string& Text, std::size_t Byte) {
        const std::vector<int> Columns = ColumnsOf(Text, Byte);
        if (Columns.empty()) return;
        const int X = Columns[Columns.size() / 2];
        FEdit->MouseDown(mbLeft, {}, X, FEdit->Height() / 2, 1);
        FEdit->MouseUp(mbLeft, {}, X, FEdit->Height() / 2);
        const int Caret = FEdit->ColumnOf(static_cast<std::size_t>(FEdit->CaretPosition()));
        EXPECT_TRUE(Caret == Columns.front() || Caret == Columns.back() + 1)
            << S.What << ": clicked at " << X << " on the cluster at " << Byte << " over columns "
            << Columns.front() << " to " << Columns.back() << ", caret at " << Caret;
    });
}

// In Arabic wider than the box, the caret at either end of the text is inside the text area.
TEST_F(EditShownCharacterTest, TheCaretStaysInViewInArabicWiderThanTheBox)
{
    std::u32string Long = U"\u0645\u0631\u062D\u0628\u0627";
    for (int I = 0; I < 60; ++I) Long += U" \u0645\u0631\u062D\u0628\u0627";
    const std::string Text = Utf8(Long);
    FEdit->Text = Text;
    ASSERT_GT(vcl::FontEngine::Instance().TextWidth(FEdit->Font(), Text), 2 * FEdit->TextArea().Width());
    const std::size_t Ends[] = {0, Text.size()};
    for (const std::size_t At : Ends) {
        FEdit->SetSelection(static_cast<int>(At), static_cast<int>(At));
        const int Caret = FEdit->ColumnOf(At);
        EXPECT_GE(Caret, FEdit->TextArea().Left) << "caret at byte " << At;
        EXPECT_LT(Caret, FEdit->TextArea().Right) << "caret at byte " << At;
    }
}

} // namespace
