// Bad and odd texts in the option dialog, typed key by key or pasted from the clipboard, then
// confirmed with OK: each gives its value, or one clear error box and then the preset.
#include "OptionUnit.h"
#include "UserSession.h"
#include "forms/FormWindow.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs the option dialog once for each row of Cases in a simulated user session and compares the
// windows that appeared with the row's boxes. The row's text is typed, or put on the clipboard and
// pasted, and Enter confirms it. DismissBoxesThenClose then takes the boxes one at a time, checks
// that each is readable and dismisses it until the main window is active again. These steps are
// queued on the session and played by Run, so the transcript is read after Run has returned.
enum class Entry
{
    Typed,
    Pasted,
};

struct BadInputCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* Name;
    Entry How;
    // UTF-8 bytes, deliberately malformed in some pasted rows.
    std::string Text;
    // The message boxes that follow OK, in order.
    std::vector<std::string> Boxes;
    // GoogleTest finds this by argument-dependent lookup and prints the name for the parameter
    // instead of a dump of its bytes.
    friend void PrintTo(const BadInputCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

std::string Rejected(const std::string& Shown)
{
    return "'" + Shown + "' is not a valid integer value";
}

// A rejected text is quoted up to its 64th character.
std::string RejectedLong(const std::string& First64)
{
    // The dots go inside the closing quote, because Rejected adds the quotes around the already
    // shortened text.
    return Rejected(First64 + "...");
}

std::string Times(const std::string& Piece, std::size_t Count)
{
    std::string Text;
    Text.reserve(Piece.size() * Count);
    for (std::size_t I = 0; I < Count; ++I) Text += Piece;
    return Text;
}

const std::string Preset = "50";
// A megabyte of a nine-character piece: its first 64 characters are seven pieces and an omega.
const std::string Megabyte = Times("\xCE\xA9mega 42\t", (1 << 20) / 10);
// The pasted tabs are expected as blanks, hence a blank ends each piece here. Seven pieces of nine
// characters make 63, and the omega, one character in two bytes, is the 64th: the cut counts
// characters, not bytes.
const std::string MegabyteShown = Times("\xCE\xA9mega 42 ", 7) + "\xCE\xA9";

// Preset and the megabyte strings must stay above this table, since objects in one source file are
// initialised in order and the rows copy them. Some literals are split because a hex escape takes
// in every hex digit after it: "\x7F" followed directly by 2 would read as one escape. Each
// undecodable byte costs one replacement character, so C0 AF and FF give three, while a CR LF pair
// gives a single blank.
const BadInputCase Cases[] = {
    {"Letters", Entry::Typed, "abc", {Rejected("abc"), Preset}},
    {"Empty", Entry::Pasted, "", {Rejected(""), Preset}},
    {"OnlyBlanks", Entry::Typed, "   ", {Rejected("   "), Preset}},
    {"BlanksAround", Entry::Typed, "  42 ", {"42"}},
    {"PlusSign", Entry::Typed, "+5", {"5"}},
    {"DoubleMinus", Entry::Typed, "--5", {Rejected("--5"), Preset}},
    {"TrailingMinus", Entry::Typed, "5-", {Rejected("5-"), Preset}},
    {"CHexadecimal", Entry::Typed, "0x10", {Rejected("0x10"), Preset}},
    {"PascalHexadecimal", Entry::Typed, "$10", {Rejected("$10"), Preset}},
    {"Exponent", Entry::Typed, "1e3", {Rejected("1e3"), Preset}},
    {"InnerBlank", Entry::Typed, "4 2", {Rejected("4 2"), Preset}},
    {"ArabicIndicDigits", Entry::Typed, "\xD9\xA4\xD9\xA2", {Rejected("\xD9\xA4\xD9\xA2"), Preset}},
    {"FullwidthDigits",
     Entry::Typed,
     "\xEF\xBC\x94\xEF\xBC\x92",
     {Rejected("\xEF\xBC\x94\xEF\xBC\x92"), Preset}},
    {"OnePastHighestPasted", Entry::Pasted, "2147483648", {Rejected("2147483648"), Preset}},
    {"OnePastLowestPasted", Entry::Pasted, "-2147483649", {Rejected("-2147483649"), Preset}},
    {"LowestPasted", Entry::Pasted, "-2147483648", {"-2147483648"}},
    {"TenThousandDigits",
     Entry::Pasted,
     "1" + std::string(9999, '0'),
     {RejectedLong("1" + std::string(63, '0')), Preset}},
    {"TenThousandDigitsMostlyLeadingZeros", Entry::Pasted, std::string(9998, '0') + "42", {"42"}},
    {"MegabyteOfText", Entry::Pasted, Megabyte, {RejectedLong(MegabyteShown), Preset}},
    {"TabsAroundBecomeBlanks", Entry::Pasted, "\t42\t", {"42"}},
    {"TabInsideBecomesABlank", Entry::Pasted, "4\t2", {Rejected("4 2"), Preset}},
    {"LineBreaksBecomeBlanks", Entry::Pasted, "4\r\n2\n", {Rejected("4 2 "), Preset}},
    {"ControlCharactersGo",
     Entry::Pasted,
     "\x01"
     "4\x1B\x7F"
     "2\x07",
     {"42"}},
    {"C1ControlCharactersGo",
     Entry::Pasted,
     "4\xC2\x85"
     "2",
     {"42"}},
    {"InvalidUtf8BecomesReplacementCharacters",
     Entry::Pasted,
     "4\xC0\xAF"
     "2\xFF",
     {Rejected("4\xEF\xBF\xBD\xEF\xBF\xBD"
               "2\xEF\xBF\xBD"),
      Preset}},
    {"TruncatedSequenceAtTheEnd",
     Entry::Pasted,
     "42\xE2\x82",
     {Rejected("42\xEF\xBF\xBD\xEF\xBF\xBD"), Preset}},
    {"HebrewLetters",
     Entry::Typed,
     "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
     {Rejected("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"), Preset}},
    {"RightToLeftOverride",
     Entry::Pasted,
     "\xE2\x80\xAE"
     "24",
     {Rejected("\xE2\x80\xAE"
               "24"),
      Preset}},
    {"RightToLeftMarkAfterDigits", Entry::Typed, "42\xE2\x80\x8F", {Rejected("42\xE2\x80\x8F"), Preset}},
};

class BadInputTest : public testing::TestWithParam<BadInputCase>
{
protected:
    // Dismisses each box with Enter once it has been checked, then closes the main window.
    void DismissBoxesThenClose(test::UserSession& Session)
    {
        // Read afresh in every round, as the active window changes with each dismissal.
        TForm* Active = test::UserSession::ActiveForm();
        // No message text means that no box is left, which ends the chain of rounds; the main
        // window must then be active and the dialog gone.
        if (!test::UserSession::MessageText(Active)) {
            EXPECT_EQ(Active, Application->MainForm());
            EXPECT_EQ(OptionDialogs(), 0) << "the dialog outlived its command";
            return Session.Display().RequestClose(Application->MainForm()->Window()->Surface);
        }
        ExpectReadableOnScreen(*Active);
        // The dialog still exists behind its boxes, both the error and the value that follows it.
        EXPECT_EQ(OptionDialogs(), 1);
        Session.Display().PressKey(VK_RETURN, 0, "\r");
        // Queues the next round as a session step instead of looping, so that the Enter is handled
        // before the active window is looked at again. The rounds do not depend on the number of
        // expected boxes; a surplus box is dismissed too and shows up in the transcript
        // comparison.
        Session.Then([this, &Session] { DismissBoxesThenClose(Session); });
    }

private:
    static int OptionDialogs()
    {
        int Count = 0;
        // Counts by type over all the screen's forms, so a dialog that is no longer active is
        // still found.
        for (int I = 0; I < Screen->FormCount(); ++I)
            if (dynamic_cast<TOptionForm*>(Screen->Forms(I))) ++Count;
        return Count;
    }

    // The whole box is on the 1280 x 1024 screen, its text in a few short lines.
    static void ExpectReadableOnScreen(const TForm& Box)
    {
        TRect Bounds = Box.BoundsRect();
        EXPECT_GE(Bounds.Left, 0);
        EXPECT_GE(Bounds.Top, 0);
        // Right and bottom may equal the screen's size, so a box that touches the edge passes.
        EXPECT_LE(Bounds.Right, Screen->Width());
        EXPECT_LE(Bounds.Bottom, Screen->Height());
        for (int I = 0; I < Box.ControlCount(); ++I)
            if (auto* Label = dynamic_cast<TLabel*>(Box.Controls(I))) {
                EXPECT_LE(Label->Lines().size(), 3u);
                // A label's bounds are relative to the box, hence the comparison with the client
                // area and not with the screen.
                EXPECT_LE(Label->BoundsRect().Right, Box.ClientWidth());
                EXPECT_LE(Label->BoundsRect().Bottom, Box.ClientHeight());
            }
    }
};

// The box's text as one line: wrapping puts line breaks where the text had blanks.
std::string Unwrapped(std::string Text)
{
    std::replace(Text.begin(), Text.end(), '\n', ' ');
    return Text;
}

TEST_P(BadInputTest, GivesTheValueOrOneErrorThenThePreset)
{
    const BadInputCase& Case = GetParam();
    test::UserSession Session;
    // The dialog opens with its preset selected, so what is typed or pasted next replaces 50
    // rather than adding to it.
    Session.Do({"Alt+R"})
        .Then([&] {
            if (Case.How == Entry::Typed) return Session.Display().Type(Case.Text);
            // The clipboard has to be filled before Ctrl+V reads it.
            Session.Display().Clipboard = Case.Text;
            Session.Display().PressKey('V', vcl::ModCtrl);
        })
        .Do({"Enter"})
        .Then([&] { DismissBoxesThenClose(Session); });
    // The queued steps hold references to Case and Session, so they must be played before this
    // body returns.
    EXPECT_EQ(Session.Run(), 0);
    // For "abc" this becomes Option, then the box quoting 'abc', then the box with 50. The lists
    // are compared whole, so a missing, extra or misplaced window fails.
    std::vector<std::string> Expected{"Option"};
    for (const std::string& Box : Case.Boxes) Expected.push_back("box: " + Box);
    std::vector<std::string> Seen;
    for (const std::string& Window : Session.Transcript()) Seen.push_back(Unwrapped(Window));
    EXPECT_EQ(Seen, Expected);
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<BadInputCase>& Info) { return Info.param.Name; });

} // namespace
