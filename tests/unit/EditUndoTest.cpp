// The edit box's undo: one level that toggles, with a typed run, a run of deletions, a paste
// and a cut each one step.
#include "ProgramFixture.h"
#include "forms/FormWindow.h"
#include "vcl/StdCtrls.h"

#include <functional>

namespace {

// Members are public because the case lambdas reach them through an EditUndoTest reference, which
// code in the derived test classes could not do if they were protected.
class EditUndoTest : public test::ProgramFixture
{
public:
    EditUndoTest()
    {
        Form = new TForm(Application);
        Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Edit->Text = "100";
        Form->Show();
        Display().SetUser([] { return false; });
        Settle();
    }

    // Settles after the press, so that what it caused is handled before the next key or check.
    void Key(WORD K, unsigned Modifiers = 0)
    {
        Display().PressKey(K, Modifiers);
        Settle();
    }

    void Type(const char* Text)
    {
        Display().Type(Text);
        Settle();
    }

    TForm* Form;
    TEdit* Edit;
};

// The box starts with "100" all selected, as the keyboard's focus leaves it.
TEST_F(EditUndoTest, UndoGivesBackTheTextBeforeTheLastStepAndASecondRedoesIt)
{
    struct Case
    {
        const char* Name;
        std::function<void(EditUndoTest&)> Edit;
        const char* Edited;
        const char* Undone;
        // Undo also selects the text it puts back: the two characters that backspaces removed, or
        // nothing when the step only inserted.
        const char* SelectedAfterUndo;
    };
    // In the second case 4 replaces the selected 100, Home ends that run and 5 goes in front; undo
    // takes back just the 5 and leaves "4" with no selection.
    const Case Cases[] = {
        {"a typed run", [](EditUndoTest& T) { T.Type("42"); }, "42", "100", "100"},
        {"only the last run after the caret moved",
         [](EditUndoTest& T) {
             T.Type("4");
             T.Key(VK_HOME);
             T.Type("5");
         },
         "54", "4", ""},
        {"a run of backspaces",
         [](EditUndoTest& T) {
             T.Key(VK_END);
             T.Key(VK_BACK);
             T.Key(VK_BACK);
         },
         "1", "100", "00"},
        {"a run of deletes",
         [](EditUndoTest& T) {
             T.Key(VK_HOME);
             T.Key(VK_DELETE);
             T.Key(VK_DELETE);
         },
         "0", "100", "10"},
        {"a backspace after typing is a step of its own",
         [](EditUndoTest& T) {
             T.Type("12");
             T.Key(VK_BACK);
         },
         "1", "12", "2"},
        {"a paste",
         [](EditUndoTest& T) {
             T.Display().Clipboard = "-7";
             T.Key('V', vcl::ModCtrl);
         },
         "-7", "100", "100"},
        {"a paste after typing",
         [](EditUndoTest& T) {
             T.Type("3");
             T.Display().Clipboard = "9";
             T.Key('V', vcl::ModCtrl);
         },
         "39", "3", ""},
        {"a cut", [](EditUndoTest& T) { T.Key('X', vcl::ModCtrl); }, "", "100", "100"},
        {"a key that changes nothing leaves the step before",
         [](EditUndoTest& T) {
             T.Type("9");
             T.Key(VK_HOME);
             T.Key(VK_BACK);
         },
         "9", "100", "100"},
        {"a middle click's paste",
         [](EditUndoTest& T) {
             // End drops the selection, so the paste adds to the text instead of replacing it. The
             // click lies near the right edge, past the short text, which puts the 5 after the
             // last digit.
             T.Key(VK_END);
             T.Display().Primary = "5";
             T.Display().Click(T.Form->Window()->Surface, T.Edit->Width() - 4, 8, 2);
             T.Settle();
         },
         "1005", "100", ""},
        {"a character replaced by one sharing its first byte",
         [](EditUndoTest& T) {
             // The two characters are the bytes C3 A9 and C3 A8: a step that recorded only the
             // byte that differs would select half a character after the undo.
             T.Edit->Text = "\xC3\xA9";
             T.Edit->SelectAll();
             T.Display().Commit("\xC3\xA8");
             T.Settle();
         },
         "\xC3\xA8", "\xC3\xA9", "\xC3\xA9"},
    };
    for (const Case& C : Cases) {
        // Assigning Text clears the undo left by the case before, and SelectAll brings back the
        // state each case starts from.
        Edit->Text = "100";
        Edit->SelectAll();
        C.Edit(*this);
        ASSERT_EQ(Edit->Text(), C.Edited) << C.Name;
        EXPECT_TRUE(Edit->CanUndo()) << C.Name;
        Key('Z', vcl::ModCtrl);
        EXPECT_EQ(Edit->Text(), C.Undone) << C.Name;
        EXPECT_EQ(Edit->SelText(), C.SelectedAfterUndo) << C.Name;
        Key('Z', vcl::ModCtrl);
        EXPECT_EQ(Edit->Text(), C.Edited) << C.Name;
        Key('Z', vcl::ModCtrl);
        EXPECT_EQ(Edit->Text(), C.Undone) << C.Name << ", undone a second time";
    }
}

TEST_F(EditUndoTest, TextSetFromCodeClearsTheUndo)
{
    Type("42");
    ASSERT_TRUE(Edit->CanUndo());
    Edit->Text = "42";
    EXPECT_FALSE(Edit->CanUndo()) << "also when the text stays the same";
    Type("7");
    Edit->Text = "7";
    EXPECT_FALSE(Edit->CanUndo());
    // With no step stored, Ctrl+Z neither changes the text nor makes something to redo.
    Key('Z', vcl::ModCtrl);
    EXPECT_EQ(Edit->Text(), "7");
    EXPECT_FALSE(Edit->CanUndo());
}

TEST_F(EditUndoTest, NothingToUndoBeforeTheFirstEdit)
{
    EXPECT_FALSE(Edit->CanUndo());
    // End drops the initial selection; otherwise Delete would remove the whole text and count as
    // an edit.
    Key(VK_END);
    Key(VK_DELETE);
    EXPECT_FALSE(Edit->CanUndo()) << "a delete at the end changes nothing";
}

} // namespace
