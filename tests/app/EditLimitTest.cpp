// The edit box holds at most its limit of characters: what the user types or pastes past it
// is cut to what fits, with a beep, and nothing already in the box is lost.
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EditLimitTest : public testing::Test
{
protected:
    EditLimitTest()
        : FDisplay(new vcl::HeadlessDisplay), FProgram(std::unique_ptr<vcl::Display>(FDisplay)),
          FForm(new TForm(Application)), FEdit(new TEdit(FForm))
    {
        FEdit->SetParent(FForm);
        FForm->Show();
    }

    // The box holds Text with the caret at its end.
    void Hold(const std::string& Text)
    {
        FEdit->Text = Text;
        WORD End = VK_END;
        FEdit->KeyDown(End, {});
    }

    vcl::HeadlessDisplay* FDisplay;
    vcl::ProgramScope FProgram;
    TForm* FForm;
    TEdit* FEdit;
};

// Pastes add up to the box's own limit and no further; the text the box held stays in front.
TEST_F(EditLimitTest, PastesStopAtTheDefaultLimit)
{
    Hold("50");
    FDisplay->Clipboard = std::string(20000, '7');
    for (int Paste = 0; Paste < 3; ++Paste) FEdit->PasteFromClipboard();
    const std::string Text = FEdit->Text;
    EXPECT_EQ(Text.size(), 32767u);
    EXPECT_EQ(Text.substr(0, 3), "507");
    EXPECT_EQ(FDisplay->Beeps, 2);
    FDisplay->Clipboard = "\xE2\x88\x92";
    FEdit->PasteFromClipboard();
    EXPECT_TRUE(FEdit->Text() == Text) << "a character past the limit went in";
    EXPECT_EQ(FDisplay->Beeps, 3);
}

// A limit of five characters: characters, not bytes, count; what fits goes in, the rest is
// cut with a beep, and a text refused whole leaves the box as it was.
TEST_F(EditLimitTest, InputPastTheLimitIsCutToWhatFits)
{
    enum class Entry
    {
        Typed,
        Pasted
    };
    struct Case
    {
        const char* Held;
        int SelectedFrom;
        Entry How;
        const char* Input;
        const char* After;
        bool Beeps;
    };
    const Case Cases[] = {
        {"50", -1, Entry::Typed, "123", "50123", false},
        {"50123", -1, Entry::Typed, "4", "50123", true},
        {"50", -1, Entry::Pasted, "123456", "50123", true},
        {"50", -1, Entry::Pasted, "\xE2\x88\x92\xE2\x88\x92\xE2\x88\x92\xE2\x88\x92",
         "50\xE2\x88\x92\xE2\x88\x92\xE2\x88\x92", true},
        {"50", -1, Entry::Pasted, "\xFF\xFF\xFF\xFF", "50\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", true},
        {"50123", 2, Entry::Pasted, "abcd", "50abc", true},
        {"1234567", -1, Entry::Typed, "8", "1234567", true},
        {"1234567", 3, Entry::Pasted, "ab", "123ab", false},
    };
    FEdit->SetMaxLength(5);
    for (const Case& C : Cases) {
        Hold(C.Held);
        if (C.SelectedFrom >= 0) {
            WORD Home = VK_HOME;
            for (FEdit->KeyDown(Home, {}); FEdit->CaretPosition() < C.SelectedFrom;) {
                WORD Right = VK_RIGHT;
                FEdit->KeyDown(Right, {});
            }
            WORD End = VK_END;
            FEdit->KeyDown(End, TShiftState{ssShift});
        }
        const int Beeps = FDisplay->Beeps;
        if (C.How == Entry::Typed) {
            FEdit->TextInput(C.Input);
        } else {
            FDisplay->Clipboard = C.Input;
            FEdit->PasteFromClipboard();
        }
        EXPECT_EQ(FEdit->Text(), C.After) << C.Held << " + " << C.Input;
        EXPECT_EQ(FDisplay->Beeps - Beeps, C.Beeps ? 1 : 0) << C.Held << " + " << C.Input;
    }
    // Deleting from a text past the limit works as ever.
    Hold("1234567");
    WORD Back = VK_BACK;
    FEdit->KeyDown(Back, {});
    EXPECT_EQ(FEdit->Text(), "123456");
}

// A layout may lower the limit; no value raises it past the box's own.
TEST_F(EditLimitTest, MaxLengthLowersTheLimitOnly)
{
    FEdit->SetMaxLength(TEdit::DefaultMaxLength * 2);
    Hold("");
    FDisplay->Clipboard = std::string(TEdit::DefaultMaxLength + 10, '1');
    FEdit->PasteFromClipboard();
    EXPECT_EQ(FEdit->Text().size(), static_cast<std::size_t>(TEdit::DefaultMaxLength));
}

} // namespace
