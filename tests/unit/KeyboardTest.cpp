// How a form routes the keyboard: Tab order, Enter to the focused or default button, Esc to
// the cancel button, Alt+letter mnemonics, typing into the focused edit box.
#include "ProgramFixture.h"
#include "forms/FormWindow.h"
#include "graphics/FontEngine.h"
#include "vcl/StdCtrls.h"

namespace {

// Shows a form with an edit box and three buttons before each test. Input goes through the
// fixture's display, as if a user had typed or clicked, and the tests read the controls' state and
// the captions collected in Pressed.
class KeyboardTest : public test::ProgramFixture
{
protected:
    KeyboardTest()
    {
        Form = new TForm(Application);
        Edit = Add<TEdit>(0);
        Ok = Add<TButton>(1, "OK");
        Cancel = Add<TButton>(2, "Cancel");
        Go = Add<TButton>(3, "&Go");
        Ok->Default = true;
        Cancel->Cancel = true;
        Edit->Text = "100";
        // B is captured by value because the loop variable is gone by the time a button is
        // clicked. The caption is logged as it stands, so the third button appears as "&Go".
        for (TButton* B : {Ok, Cancel, Go})
            B->OnClick = [this, B](TObject*) { Pressed.push_back(B->Caption()); };
        Form->Show();
        Display().SetUser([] { return false; });
        Settle();
    }

    template <class C> C* Add(int TabOrder, const char* Caption = "")
    {
        auto* Control = new C(Form);
        Control->SetParent(Form);
        Control->SetTabOrder(TabOrder);
        // Lays the controls out in a row by tab order. OK, with order 1, covers x from 140 to 260
        // and y from 10 to 35, which the mouse test below relies on when it clicks at 150, 20.
        Control->SetBounds(10 + 130 * TabOrder, 10, 120, 25);
        Control->Caption = Caption;
        return Control;
    }

    void Key(WORD K, unsigned Modifiers = 0, const std::string& Text = {})
    {
        Display().PressKey(K, Modifiers, Text);
        Settle();
    }

    TForm* Form;
    TEdit* Edit;
    TButton* Ok;
    TButton* Cancel;
    TButton* Go;
    std::vector<std::string> Pressed;
};

TEST_F(KeyboardTest, FocusStartsOnFirstControlWithItsTextSelected)
{
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->SelText(), "100");
    Display().Type("42");
    Settle();
    EXPECT_EQ(Edit->Text(), "42");
}

TEST_F(KeyboardTest, TabAndShiftTabFollowTabOrderAndWrap)
{
    // Four Tabs pass the last button and wrap to the edit box; Shift+Tab from there wraps
    // backwards to Go.
    const std::pair<unsigned, TWinControl*> Steps[] = {
        {0, Ok}, {0, Cancel}, {0, Go}, {0, Edit}, {vcl::ModShift, Go}, {vcl::ModShift, Cancel}};
    for (const auto& [Modifiers, Expected] : Steps) {
        Key(VK_TAB, Modifiers);
        EXPECT_EQ(Form->ActiveControl(), Expected);
    }
}

TEST_F(KeyboardTest, EnterPressesTheFocusedButtonElseTheDefault)
{
    // The focus is still in the edit box, so Enter goes to the default button, OK. Two Tabs then
    // reach Cancel, which takes both Enter and Space itself.
    Key(VK_RETURN);
    Key(VK_TAB);
    Key(VK_TAB);
    Key(VK_RETURN);
    Key(VK_SPACE, 0, " ");
    EXPECT_EQ(Pressed, (std::vector<std::string>{"OK", "Cancel", "Cancel"}));
}

TEST_F(KeyboardTest, EscPressesTheCancelButtonFromAnywhere)
{
    Key(VK_ESCAPE);
    Key(VK_TAB);
    Key(VK_ESCAPE);
    EXPECT_EQ(Pressed, (std::vector<std::string>{"Cancel", "Cancel"}));
}

TEST_F(KeyboardTest, MnemonicsPressTheirButton)
{
    Key('G', vcl::ModAlt, "g");
    EXPECT_EQ(Edit->Text(), "100") << "Alt+G types nothing";
    // Moves the focus off the edit box, which would otherwise take the plain letter as text.
    Key(VK_TAB);
    Key('G', 0, "g");
    EXPECT_EQ(Pressed, (std::vector<std::string>{"&Go", "&Go"}))
        << "a plain letter works while a button has the focus";
    Key('X', vcl::ModAlt, "x");
    EXPECT_EQ(Pressed.size(), 2u);
}

TEST_F(KeyboardTest, DisabledFormIgnoresInputAndDisabledButtonsAreSkipped)
{
    Go->SetEnabled(false);
    Key('G', vcl::ModAlt, "g");
    // Three Tabs return to the edit box, by way of OK and Cancel, because the disabled Go is left
    // out.
    Key(VK_TAB);
    Key(VK_TAB);
    Key(VK_TAB);
    EXPECT_EQ(Form->ActiveControl(), Edit);
    Form->SetEnabled(false);
    Key(VK_RETURN);
    Display().Type("7");
    Settle();
    EXPECT_TRUE(Pressed.empty());
    EXPECT_EQ(Edit->Text(), "100");
}

TEST_F(KeyboardTest, EditingKeysAndTheClipboard)
{
    // From "100" the last 0 is copied and pasted in front, giving "0100" with the caret after the
    // first character. Shift+Right then selects the 1, and cutting it leaves "000" with the caret
    // still at 1, so the next paste lands between the first and second 0.
    Key(VK_END);
    Key(VK_LEFT, vcl::ModShift);
    Key('C', vcl::ModCtrl, "\x03");
    EXPECT_EQ(Display().Clipboard, "0");
    Key(VK_HOME);
    Key('V', vcl::ModCtrl, "\x16");
    EXPECT_EQ(Edit->Text(), "0100");
    Key(VK_RIGHT, vcl::ModShift);
    Key('X', vcl::ModCtrl, "\x18");
    EXPECT_EQ(Edit->Text(), "000");
    EXPECT_EQ(Display().Clipboard, "1");
    Display().Clipboard = "7\n8";
    Key(VK_INSERT, vcl::ModShift);
    EXPECT_EQ(Edit->Text(), "07 800") << "a pasted line break becomes a blank";
    Key('A', vcl::ModCtrl, "\x01");
    Key(VK_DELETE);
    EXPECT_EQ(Edit->Text(), "");
}

TEST_F(KeyboardTest, MousePlacesTheCaretDragsASelectionAndDoubleClickSelectsAWord)
{
    Edit->Text = "12 345";
    vcl::SurfaceId Surface = Form->Window()->Surface;
    TRect Text = Edit->TextArea().Offset(Edit->Left(), Edit->Top());
    int Y = Text.Top + 3;
    int AfterTwo = Text.Left + vcl::FontEngine::Instance().TextWidth(Edit->Font(), "12");
    Display().Click(Surface, AfterTwo, Y);
    Settle();
    EXPECT_EQ(Edit->CaretPosition(), 2);
    EXPECT_EQ(Edit->SelLength(), 0) << "a click selects nothing";
    Display().MouseDown(Surface, Text.Left, Y);
    Display().MouseMove(Surface, AfterTwo, Y);
    Display().MouseUp(Surface, AfterTwo, Y);
    Settle();
    EXPECT_EQ(Edit->SelText(), "12");
    // The last argument makes this a double click. It falls near the right edge of the box, beyond
    // the text, and still selects the last word.
    Display().MouseDown(Surface, Text.Right - 2, Y, 1, 2);
    Display().MouseUp(Surface, Text.Right - 2, Y);
    Settle();
    EXPECT_EQ(Edit->SelText(), "345");
}

TEST_F(KeyboardTest, SelectionIsOfferedAsPrimaryAndMiddleClickPastesIt)
{
    EXPECT_EQ(Display().Primary, "100") << "the whole text, selected on entry";
    Key(VK_END);
    Key(VK_LEFT, vcl::ModShift);
    EXPECT_EQ(Display().Primary, "0");
    // Stands for a selection made elsewhere. The middle click inserts it where the mouse points,
    // before the 1, and does not replace the selected 0.
    Display().Primary = "7";
    TRect Text = Edit->TextArea().Offset(Edit->Left(), Edit->Top());
    Display().MouseDown(Form->Window()->Surface, Text.Left, Text.Top + 3, 2);
    Display().MouseUp(Form->Window()->Surface, Text.Left, Text.Top + 3, 2);
    Settle();
    EXPECT_EQ(Edit->Text(), "7100");
}

TEST_F(KeyboardTest, MouseClickPressesOnlyWhenReleasedInside)
{
    vcl::SurfaceId Surface = Form->Window()->Surface;
    // The press is inside OK, the release at y = 100 is below its lower edge at 35.
    Display().MouseDown(Surface, 150, 20);
    Display().MouseMove(Surface, 150, 100);
    Display().MouseUp(Surface, 150, 100);
    Settle();
    EXPECT_TRUE(Pressed.empty()) << "released outside: no click";
    EXPECT_FALSE(Ok->Down());
    Display().MouseDown(Surface, 150, 20);
    Settle();
    EXPECT_TRUE(Ok->Down());
    EXPECT_TRUE(Ok->Focused());
    Display().MouseUp(Surface, 151, 21);
    Settle();
    EXPECT_EQ(Pressed, (std::vector<std::string>{"OK"}));
}

} // namespace
