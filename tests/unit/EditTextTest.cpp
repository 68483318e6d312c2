// The edit box's text model: every change keeps the caret and selection on grapheme cluster
// boundaries and keeps line breaks and control characters out.
#include "controls/EditText.h"
#include "system/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vcl::EditText;

// Tables can spell text in code points while the model counts UTF-8 bytes: e with U+0301 ends at
// stop 3, one byte plus two.
std::string Utf8(std::u32string_view Text)
{
    std::string Encoded;
    for (const char32_t C : Text) vcl::AppendUtf8(Encoded, C);
    return Encoded;
}

TEST(EditText, ReplaceCleansAndClamps)
{
    struct Case
    {
        const char* Before;
        std::size_t From;
        std::size_t To;
        // Not a plain pointer like Before and After, because one case inserts a NUL byte and has
        // to pass its length, 6.
        std::string Inserted;
        const char* After;
        std::size_t Caret;
    };
    // A position past the end counts as the end, so 2 to 99 in "abc" deletes just the c. CR LF,
    // the tab and the last LF each become one blank: six bytes go in after byte 1 and the caret
    // lands on 7. In the last case byte 1 lies inside a two-byte character, so the insertion goes
    // before it.
    const Case Cases[] = {
        {"100", 0, 3, "42", "42", 2},
        {"abc", 1, 1, "X", "aXbc", 2},
        {"abc", 2, 99, "", "ab", 2},
        {"abc", 99, 99, "d", "abcd", 4},
        {"ab", 1, 1, "x\r\ny\tz\n", "ax y z b", 7},
        {"", 0, 0,
         std::string("a\0b\x7f"
                     "c\x1b",
                     6),
         "abc", 3},
        {"", 0, 0,
         "\xff"
         "1",
         "\xEF\xBF\xBD"
         "1",
         4},
        {"\xC3\xA9", 1, 1, "x", "x\xC3\xA9", 1},
    };
    for (const Case& C : Cases) {
        EditText Model;
        Model.SetText(C.Before);
        Model.Replace(C.From, C.To, C.Inserted);
        EXPECT_EQ(Model.Text(), C.After) << C.Before;
        EXPECT_EQ(Model.Caret(), C.Caret) << C.Before;
        EXPECT_FALSE(Model.HasSelection());
        EXPECT_TRUE(vcl::IsValidUtf8(Model.Text()));
    }
}

TEST(EditText, MovesByCharactersAndWords)
{
    EditText Model;
    // The words start at bytes 0, 7 and 11, the two accented letters taking two bytes each. A word
    // step to the right also crosses the blanks after the word; a step to the left crosses the
    // blanks first.
    Model.SetText("d\xC3\xA9j\xC3\xA0 vu  ok");
    Model.MoveCaret(Model.ClusterRight(0), false);
    EXPECT_EQ(Model.Caret(), 1u);
    Model.MoveCaret(Model.ClusterRight(Model.Caret()), false);
    EXPECT_EQ(Model.Caret(), 3u) << "a two-byte character is one step";
    EXPECT_EQ(Model.ClusterLeft(3), 1u);
    EXPECT_EQ(Model.WordRight(0), 7u);
    EXPECT_EQ(Model.WordRight(7), 11u);
    EXPECT_EQ(Model.WordLeft(11), 7u);
    EXPECT_EQ(Model.WordLeft(7), 0u);
    Model.SelectWordAt(8);
    EXPECT_EQ(Model.SelectedText(), "vu");
}

TEST(EditText, DeletingAndExtending)
{
    EditText Model;
    Model.SetText("12345");
    Model.MoveCaret(5, false);
    Model.MoveCaret(3, true);
    EXPECT_EQ(Model.SelectedText(), "45");
    // With a selection, Backspace removes just that and leaves the caret at its start, so the
    // second one takes the 3 before it.
    Model.DeleteBackward();
    EXPECT_EQ(Model.Text(), "123");
    Model.DeleteBackward();
    EXPECT_EQ(Model.Text(), "12");
    Model.MoveCaret(0, false);
    Model.DeleteForward();
    EXPECT_EQ(Model.Text(), "2");
    Model.DeleteBackward();
    EXPECT_EQ(Model.Text(), "2") << "nothing before the caret";
}

// Each text's caret stops, walked with Right from the start and with Left from the end;
// what Backspace at the end leaves, and what Delete at the start leaves.
TEST(EditText, ClustersAreWalkedWholeAndBackspaceTakesTheLastCharacter)
{
    struct Case
    {
        const char* What;
        std::u32string Text;
        std::vector<std::size_t> Stops; // bytes
        std::u32string AfterBackspace;
        std::u32string AfterDelete;
    };
    // Stops follow from UTF-8 lengths: the Devanagari conjunct with its vowel sign is four code
    // points of three bytes, from 3 to 15, and the family is 4+3+4+3+4 bytes, from 1 to 19.
    const Case Cases[] = {
        {"e with a combining acute", U"e\u0301x", {0, 3, 4}, U"e\u0301", U"x"},
        {"a mark typed last goes first", U"xe\u0301", {0, 1, 4}, U"xe", U"e\u0301"},
        {"Arabic",
         U"\u0645\u0631\u062D\u0628\u0627",
         {0, 2, 4, 6, 8, 10},
         U"\u0645\u0631\u062D\u0628",
         U"\u0631\u062D\u0628\u0627"},
        {"Hebrew with digits", U"\u05E9\u05DC 12", {0, 2, 4, 5, 6, 7}, U"\u05E9\u05DC 1", U"\u05DC 12"},
        {"Devanagari: the vowel sign goes, the conjunct stays",
         U"\u0928\u0938\u094D\u0924\u0947",
         {0, 3, 15},
         U"\u0928\u0938\u094D\u0924",
         U"\u0938\u094D\u0924\u0947"},
        {"Thai", U"\u0E2A\u0E27\u0E31", {0, 3, 9}, U"\u0E2A\u0E27", U"\u0E27\u0E31"},
        {"a family goes whole",
         U"a\U0001F468\u200D\U0001F469\u200D\U0001F467",
         {0, 1, 19},
         U"a",
         U"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {"a flag goes whole",
         U"\U0001F1EF\U0001F1F5\U0001F1FA\U0001F1F8",
         {0, 8, 16},
         U"\U0001F1EF\U0001F1F5",
         U"\U0001F1FA\U0001F1F8"},
        {"jamo go one by one", U"\u1100\u1161\u11A8", {0, 9}, U"\u1100\u1161", U""},
    };
    for (const Case& C : Cases) {
        EditText Model;
        Model.SetText(Utf8(C.Text));
        // This walk, and the DeleteForward further down, count on SetText leaving the caret at 0.
        // The loop ends only if ClusterRight moves forward each time.
        std::vector<std::size_t> Right{0};
        while (Model.Caret() < Model.Text().size()) {
            Model.MoveCaret(Model.ClusterRight(Model.Caret()), false);
            Right.push_back(Model.Caret());
        }
        EXPECT_EQ(Right, C.Stops) << C.What;
        std::vector<std::size_t> Left{Model.Caret()};
        while (Model.Caret() > 0) {
            Model.MoveCaret(Model.ClusterLeft(Model.Caret()), false);
            Left.insert(Left.begin(), Model.Caret());
        }
        EXPECT_EQ(Left, C.Stops) << C.What;

        Model.MoveCaret(Model.Text().size(), false);
        Model.DeleteBackward();
        EXPECT_EQ(Model.Text(), Utf8(C.AfterBackspace)) << C.What;
        EXPECT_EQ(Model.Caret(), Model.Text().size()) << C.What;
        Model.SetText(Utf8(C.Text));
        Model.DeleteForward();
        EXPECT_EQ(Model.Text(), Utf8(C.AfterDelete)) << C.What;
    }
}

// The program and the mouse may name any byte: the caret and the anchor go to the start of
// the cluster it lies in, and a replacement takes the clusters it touches whole.
TEST(EditText, PositionsInsideAClusterGoToItsStart)
{
    const std::string Text = Utf8(U"ab\u0938\u094D\u0924\u0947c");
    EditText Model;
    Model.SetText(Text);
    // The Devanagari cluster fills bytes 2 to 13, so 5 and 9 both go to 2 and the selection is
    // empty.
    Model.Select(5, 9);
    EXPECT_EQ(Model.SelStart(), 2u);
    EXPECT_EQ(Model.SelEnd(), 2u);
    Model.MoveCaret(14, false);
    EXPECT_EQ(Model.Caret(), 14u);
    // The end of a replacement goes outward instead: 6 becomes 14, so the b and the whole cluster
    // are replaced.
    Model.Replace(1, 6, "X");
    EXPECT_EQ(Model.Text(), "aXc");
}

// An edit that joins two clusters into one leaves the caret after the joined cluster, never
// inside it.
TEST(EditText, AnEditThatJoinsClustersPutsTheCaretPastThem)
{
    EditText Model;
    // The jamo takes bytes 0 to 2 and the a is byte 3. Once the a is gone, offset 3 lies inside
    // one six-byte cluster, so the caret moves to 6.
    Model.SetText(Utf8(U"\u1100a\uAC00"));
    Model.MoveCaret(3, false);
    Model.DeleteForward();
    EXPECT_EQ(Model.Text(), Utf8(U"\u1100\uAC00")) << "a leading jamo takes the syllable after it";
    EXPECT_EQ(Model.Caret(), 6u);
    Model.SetText(Utf8(U"\u0301"));
    // One byte goes in, but offset 1 would lie between the a and its two-byte accent.
    Model.Replace(0, 0, "a");
    EXPECT_EQ(Model.Caret(), 3u);
}

} // namespace
