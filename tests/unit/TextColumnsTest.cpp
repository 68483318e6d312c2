// The columns an edit box measures once per text: every answer agrees with the font engine's
// own measurement of the same text, and a new text or font is measured again.
#include "controls/TextColumns.h"
#include "graphics/FontEngine.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so Columns starts unmeasured every time and
// carries state only between the Measure calls inside one test.
class TextColumnsTest : public ::testing::Test
{
protected:
    static std::vector<std::size_t> Boundaries(const std::string& Text)
    {
        std::vector<std::size_t> Found{0};
        for (std::size_t Byte = 0; Byte < Text.size();) Found.push_back(Byte = vcl::NextBoundary(Text, Byte));
        return Found;
    }

    vcl::FontEngine& Engine = vcl::FontEngine::Instance();
    TFont Font;
    vcl::TextColumns Columns;
};

// Characters of one, two, three and four bytes, and no text at all. A later test picks the third
// entry by its index, so the order matters.
const std::string Texts[] = {"", "Run Option",
                             "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC 50",
                             "iiiWWW\xF0\x9F\x98\x80 mixed"};

TEST_F(TextColumnsTest, AgreesWithTheEngineAtEveryBoundaryAndEveryColumn)
{
    for (const std::string& Text : Texts) {
        Columns.Measure(Font, Text);
        const std::vector<int> Offsets = Engine.CaretOffsets(Font, Text);
        const std::vector<std::size_t> Bytes = Boundaries(Text);
        EXPECT_EQ(Columns.Width(), Engine.TextWidth(Font, Text)) << Text;
        for (std::size_t I = 0; I < Bytes.size(); ++I) {
            EXPECT_EQ(Columns.XOf(Bytes[I]), Offsets[I]) << Text << " boundary " << I;
            // A byte inside a character stands where the character starts.
            if (I + 1 < Bytes.size() && Bytes[I + 1] > Bytes[I] + 1) {
                // In the third text a two-byte character fills bytes 2 and 3, so asking for byte 3
                // must give the offset of byte 2.
                EXPECT_EQ(Columns.XOf(Bytes[I] + 1), Offsets[I]) << Text << " inside " << I;
            }
        }
        // Starts left of the text and ends beyond it, so positions outside must also get the
        // engine's answer.
        for (int X = -5; X <= Columns.Width() + 5; ++X)
            EXPECT_EQ(Columns.ByteNear(X), Engine.HitTest(Font, Text, X)) << Text << " at " << X;
    }
}

// Character I spans [Offsets[I], Offsets[I + 1]); it is within [Left, Right) when it reaches in.
TEST_F(TextColumnsTest, BytesWithinHoldExactlyTheCharactersThatReachIn)
{
    const std::string Text = Texts[2];
    Columns.Measure(Font, Text);
    const std::vector<int> Offsets = Engine.CaretOffsets(Font, Text);
    const std::vector<std::size_t> Bytes = Boundaries(Text);
    const int Width = Columns.Width();
    // Right starts one below Left, which covers inverted and empty windows too. These can still
    // hold a character: one spanning 0 to 7 passes both comparisons below for Left 3, Right 2.
    for (int Left = -3; Left <= Width + 3; ++Left)
        for (int Right = Left - 1; Right <= Width + 3; ++Right) {
            // Starting From at the end and To at 0 lets min and max widen the range, and leaves
            // From above To when no character reaches in.
            std::size_t From = Text.size(), To = 0;
            for (std::size_t I = 0; I + 1 < Bytes.size(); ++I)
                if (Offsets[I + 1] > Left && Offsets[I] < Right) {
                    From = std::min(From, Bytes[I]);
                    To = std::max(To, Bytes[I + 1]);
                }
            const auto [GotFrom, GotTo] = Columns.BytesWithin(Left, Right);
            if (From > To) {
                // Only the emptiness of the range is required here; where it lies is left open.
                EXPECT_EQ(GotFrom, GotTo) << Left << ".." << Right << ": nothing reaches in";
            } else {
                EXPECT_EQ(GotFrom, From) << Left << ".." << Right;
                EXPECT_EQ(GotTo, To) << Left << ".." << Right;
            }
        }
}

// Each text is measured right after the one before it, as an edit box's text changes.
TEST_F(TextColumnsTest, EveryChangeOfTheTextIsMeasuredAgain)
{
    // Neighbours grow, shrink or share a beginning. "a\xE2\x82" and the text after it agree in
    // their first three bytes, yet the added byte completes a character, so equal leading bytes
    // alone don't mean equal columns.
    const std::string Edits[] = {"50",
                                 "4",
                                 "42",
                                 "42 Option",
                                 "4 Option",
                                 "a\xE2\x82",
                                 "a\xE2\x82\xAC",
                                 "a\xE2\x82\xAC b",
                                 "Gr\xC3\xBC\xC3\x9F"
                                 "e",
                                 "Gr\xC3"
                                 "e",
                                 "",
                                 "WWWW"};
    for (const std::string& Text : Edits) {
        Columns.Measure(Font, Text);
        const std::vector<int> Offsets = Engine.CaretOffsets(Font, Text);
        const std::vector<std::size_t> Bytes = Boundaries(Text);
        ASSERT_EQ(Columns.Width(), Offsets.back()) << Text;
        for (std::size_t I = 0; I < Bytes.size(); ++I) EXPECT_EQ(Columns.XOf(Bytes[I]), Offsets[I]) << Text;
        for (int X = 0; X <= Columns.Width(); ++X)
            EXPECT_EQ(Columns.ByteNear(X), Engine.HitTest(Font, Text, X)) << Text << " at " << X;
    }
}

// The text stays the same throughout, so only the font can tell Columns that its widths are out of
// date. Bold keeps the default height, and so differs from the first font in style alone.
TEST_F(TextColumnsTest, NewFontIsMeasuredAgain)
{
    Columns.Measure(Font, "WWWW");
    EXPECT_EQ(Columns.Width(), Engine.TextWidth(Font, "WWWW"));
    TFont Larger;
    Larger.Height = -22;
    Columns.Measure(Larger, "WWWW");
    EXPECT_EQ(Columns.Width(), Engine.TextWidth(Larger, "WWWW"));
    TFont Bold;
    Bold.Style = {fsBold};
    Columns.Measure(Bold, "WWWW");
    EXPECT_EQ(Columns.Width(), Engine.TextWidth(Bold, "WWWW"));
}

} // namespace
