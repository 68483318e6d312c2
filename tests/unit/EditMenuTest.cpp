// The edit box's context menu on the in-memory display: what it offers in each state, the
// keyboard and the mouse in it, where it opens, how it closes, and how it looks.
#include "controls/EditMenu.h"
#include "PixelCount.h"
#include "ProgramFixture.h"
#include "forms/FormWindow.h"
#include "vcl/StdCtrls.h"

#include <functional>

namespace {

using Move = std::function<void(vcl::PopupMenu&)>;

// Positions in the menu's item list, used both to index Items() and to ask for ItemRect().
// Positions 1 and 6 are left out because separators stand there.
enum Item : std::size_t
{
    Undo = 0,
    Cut = 2,
    Copy = 3,
    Paste = 4,
    Delete = 5,
    SelectAll = 7
};

// Puts a form with an edit box and a button on the display and drives the box's menu through
// WithMenu. The tests count on the box starting with "100" wholly selected, and several do so
// without selecting it themselves.
class EditMenuTest : public test::ProgramFixture
{
public:
    EditMenuTest()
    {
        Form = new TForm(Application);
        Form->SetBounds(100, 80, 300, 200);
        Edit = new TEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(10, 10, 120, 21);
        Button = new TButton(Form);
        Button->SetParent(Form);
        Button->SetBounds(10, 100, 75, 25);
        // Counts presses, so that a test can tell whether a click meant to close the menu also
        // reached the button.
        Button->OnClick = [this](TObject*) { ++Clicks; };
        Edit->Text = "100";
        Form->Show();
        // A user that returns false has nothing to do, so Settle here only lets the form come up.
        Display().SetUser([] { return false; });
        Settle();
    }

    vcl::SurfaceId FormSurface() const { return Form->Window()->Surface; }
    // Null both when no pop-up is open and when the open one is of another class; WithMenu takes
    // either to mean that there is no menu.
    static vcl::PopupMenu* OpenMenu() { return dynamic_cast<vcl::PopupMenu*>(Application->Popup()); }

    // Opens the menu with Open, then makes one move each time the program waits while the
    // menu is open; true if the menu closed by itself after the moves.
    bool WithMenu(const std::function<void()>& Open, const std::vector<Move>& Moves)
    {
        // The number of moves made so far. As a move is made only on an open menu, a value above 0
        // also proves that the menu did open.
        std::size_t Next = 0;
        bool Closed = false;
        // The user must be in place before Open runs, or the first wait with the menu open could
        // pass without a move.
        Display().SetUser([&] {
            vcl::PopupMenu* Menu = OpenMenu();
            // No menu counts as closed only after at least one move. A menu that never opens
            // leaves Next at 0 and Closed false, which is what the disabled box's test expects.
            if (!Menu) Closed = Next > 0;
            if (!Menu || Next == Moves.size()) return false;
            // Next is advanced before the move runs, so a wait inside the move would go on to the
            // next one, not repeat this one. The menu may be gone once the move has acted, so
            // tests copy what they need from it and keep no reference.
            Moves[Next++](*Menu);
            return true;
        });
        Open();
        Settle();
        // The user set above refers to this call's local variables, so it has to be replaced
        // before they go out of scope.
        Display().SetUser([] { return false; });
        // Checked however the call went: a menu still holding the input fails the test, even one
        // that ignores the returned value.
        EXPECT_EQ(Display().Grabbing(), vcl::NoSurface);
        // Both parts are needed: a menu that closes after the first of three moves sets Closed,
        // but leaves Next at 1.
        return Closed && Next == Moves.size();
    }

    void RightClick(int X, int Y) { Display().Click(FormSurface(), X, Y, 3); }
    // With the box at (10, 10) this is the point (40, 18) of the form, inside the box's 120 by 21
    // pixels.
    void RightClickEdit() { RightClick(Edit->Left() + 30, Edit->Top() + 8); }
    void ShiftF10() { Display().PressKey(VK_F10, vcl::ModShift); }
    void Key(WORD K) { Display().PressKey(K); }
    // Clicks inside the open menu, in its coordinates.
    void ClickItem(const vcl::PopupMenu& Menu, std::size_t Index)
    {
        // The rectangle is in the menu's own coordinates, so the click goes to the menu's surface
        // and not to the form's.
        const TRect R = Menu.ItemRect(Index);
        Display().Click(Menu.Surface(), R.Left + 20, R.Top + R.Height() / 2);
    }

    TForm* Form;
    TEdit* Edit;
    TButton* Button;
    int Clicks = 0;
};

// Each case starts from "100" wholly selected and an empty clipboard, changes that in Prepare, and
// compares the items' enabled flags as read from the open menu.
TEST_F(EditMenuTest, ItemsCanActOnlyWhenTheirCommandCan)
{
    struct Case
    {
        const char* Name;
        std::function<void(EditMenuTest&)> Prepare;
        std::vector<bool> Enabled; // Undo, Cut, Copy, Paste, Delete, Select All
    };
    // Typing "4" replaces the selected "100", which gives Undo something to do and leaves no
    // selection to cut. Shift+Left shrinks the selection to "10", so Select All can act again.
    const Case Cases[] = {
        {"all selected, empty clipboard", [](EditMenuTest&) {}, {false, true, true, false, true, false}},
        {"caret at the end, text on the clipboard",
         [](EditMenuTest& T) {
             T.Display().Clipboard = "x";
             T.Key(VK_END);
         },
         {false, false, false, true, false, true}},
        {"after typing",
         [](EditMenuTest& T) { T.Display().Type("4"); },
         {true, false, false, false, false, true}},
        {"part selected",
         [](EditMenuTest& T) { T.Display().PressKey(VK_LEFT, vcl::ModShift); },
         {false, true, true, false, true, true}},
        {"empty box", [](EditMenuTest& T) { T.Edit->Text = ""; }, {false, false, false, false, false, false}},
    };
    // In the same order as the flags in Case::Enabled; the separators have no flag there.
    const std::size_t Commands[] = {Undo, Cut, Copy, Paste, Delete, SelectAll};
    for (const Case& C : Cases) {
        // Setting the text must also leave nothing to undo: the case after the typing one expects
        // Undo to be disabled.
        Edit->Text = "100";
        Edit->SelectAll();
        Display().Clipboard.clear();
        C.Prepare(*this);
        Settle();
        std::vector<bool> Enabled;
        // The flags are read in the menu's only move, which then presses Escape so that WithMenu
        // can report a menu that closed.
        EXPECT_TRUE(WithMenu([this] { RightClickEdit(); }, {[&](vcl::PopupMenu& Menu) {
                                 for (std::size_t I : Commands) Enabled.push_back(Menu.Items()[I].Enabled);
                                 Key(VK_ESCAPE);
                             }}))
            << C.Name;
        EXPECT_EQ(Enabled, C.Enabled) << C.Name;
    }
}

TEST_F(EditMenuTest, MenuShowsTheClassicItemsWithTheirMnemonics)
{
    std::vector<std::string> Captions;
    // The result of WithMenu is not needed: if the menu did not open, Captions would stay empty
    // and the comparison would fail.
    WithMenu([this] { ShiftF10(); }, {[&](vcl::PopupMenu& Menu) {
                 for (const vcl::MenuItem& I : Menu.Items()) Captions.push_back(I.Caption);
                 Key(VK_ESCAPE);
             }});
    EXPECT_EQ(Captions, (std::vector<std::string>{"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-",
                                                  "Select &All"}));
}

// "100" all selected, nothing on the clipboard: Cut, Copy and Delete can act.
TEST_F(EditMenuTest, ArrowsSkipSeparatorsAndItemsThatCannotActAndEnterChooses)
{
    std::vector<std::optional<std::size_t>> Seen;
    // Makes a move that notes the highlight and then presses K, so each entry of Seen shows the
    // effect of the key before it. K is captured by value because the move runs after Press has
    // returned.
    auto Press = [&](WORD K) {
        return [&, K](vcl::PopupMenu& Menu) {
            Seen.push_back(Menu.Highlighted());
            Key(K);
        };
    };
    EXPECT_TRUE(
        WithMenu([this] { ShiftF10(); }, {Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN), Press(VK_DOWN),
                                          Press(VK_UP), Press(VK_UP), Press(VK_RETURN)}));
    // Down goes to Cut, Copy, then past Paste to Delete, then round the end past Select All and
    // Undo to Cut. Up goes back round to Delete and past Paste to Copy, which Enter chooses. The
    // first entry is empty because nothing is highlighted on opening.
    const std::vector<std::optional<std::size_t>> Expected = {std::nullopt, Cut,    Copy, Delete,
                                                              Cut,          Delete, Copy};
    EXPECT_EQ(Seen, Expected);
    EXPECT_EQ(Display().Clipboard, "100") << "Enter chose Copy";
    EXPECT_EQ(Edit->Text(), "100");
}

// One sequence: each step starts from the text, selection and clipboard the step before it left,
// so the steps can't be reordered.
TEST_F(EditMenuTest, MnemonicLettersChooseTheirItemWhenItCanAct)
{
    // The second move can be made only if P left the menu open.
    EXPECT_TRUE(WithMenu([this] { Key(VK_APPS); },
                         {[&](vcl::PopupMenu&) { Key('P'); }, [&](vcl::PopupMenu&) { Key('T'); }}))
        << "P names Paste, which cannot act; T cuts";
    EXPECT_EQ(Edit->Text(), "");
    EXPECT_EQ(Display().Clipboard, "100");
    EXPECT_TRUE(WithMenu([this] { Key(VK_APPS); }, {[&](vcl::PopupMenu&) { Key('U'); }}));
    EXPECT_EQ(Edit->Text(), "100") << "U undid the cut";
    // Drops any selection, so that the paste adds to the text and does not replace it: "100"
    // becomes "100100".
    Key(VK_END);
    EXPECT_TRUE(WithMenu([this] { Key(VK_APPS); }, {[&](vcl::PopupMenu&) { Key('P'); }}));
    EXPECT_EQ(Edit->Text(), "100100") << "P pasted at the caret";
    EXPECT_TRUE(WithMenu([this] { Key(VK_APPS); }, {[&](vcl::PopupMenu&) { Key('A'); }}));
    EXPECT_EQ(Edit->SelText(), "100100") << "A selected all";
    // A text other than the selected one, which tells Delete from Cut.
    Display().Clipboard = "kept";
    EXPECT_TRUE(WithMenu([this] { Key(VK_APPS); }, {[&](vcl::PopupMenu&) { Key('D'); }}));
    EXPECT_EQ(Edit->Text(), "") << "D deleted the selection";
    EXPECT_EQ(Display().Clipboard, "kept") << "without copying it";
}

// The X server grants the pop-up's grab only once the pop-up is on the screen, a round trip
// after its map: a key typed in between comes to the focused window, and is the menu's all the
// same.
TEST_F(EditMenuTest, AKeyThatCameBeforeTheGrabChoosesFromTheMenu)
{
    EXPECT_TRUE(WithMenu([this] { Key(VK_APPS); }, {[&](vcl::PopupMenu& Menu) {
                             // Takes the input from the menu, so that the T that follows comes to
                             // the focused window.
                             Display().ReleaseInput(Menu.Surface());
                             Key('T');
                         }}));
    EXPECT_EQ(Edit->Text(), "") << "T cut the selection";
    EXPECT_EQ(Display().Clipboard, "100");
}

// Typing replaces "100" with "42". The first Undo brings "100" back and the second undoes that,
// giving "42" again.
TEST_F(EditMenuTest, UndoInTheMenuTogglesAsCtrlZDoes)
{
    Display().Type("42");
    Settle();
    auto ChooseUndo = [this](vcl::PopupMenu& Menu) { ClickItem(Menu, Undo); };
    EXPECT_TRUE(WithMenu([this] { RightClickEdit(); }, {ChooseUndo}));
    EXPECT_EQ(Edit->Text(), "100");
    EXPECT_TRUE(WithMenu([this] { RightClickEdit(); }, {ChooseUndo}));
    EXPECT_EQ(Edit->Text(), "42");
}

TEST_F(EditMenuTest, ClickingAnItemThatCannotActLeavesTheMenuOpen)
{
    auto ClickPaste = [this](vcl::PopupMenu& Menu) { ClickItem(Menu, Paste); };
    auto ClickSeparator = [this](vcl::PopupMenu& Menu) { ClickItem(Menu, 1); };
    bool StillOpen = false;
    auto Look = [&](vcl::PopupMenu&) {
        StillOpen = true;
        Key(VK_ESCAPE);
    };
    // Look is reached only if neither click closed the menu, and its Escape then closes it.
    EXPECT_TRUE(WithMenu([this] { RightClickEdit(); }, {ClickPaste, ClickSeparator, Look}));
    EXPECT_TRUE(StillOpen);
    EXPECT_EQ(Edit->Text(), "100");
}

// "100" all selected, nothing on the clipboard: Copy can act, Paste cannot.
TEST_F(EditMenuTest, ThePointerHighlightsTheItemUnderItAndTheRightButtonChoosesToo)
{
    std::vector<std::optional<std::size_t>> Seen;
    auto Hover = [&](std::size_t Index) {
        return [&, Index](vcl::PopupMenu& Menu) {
            Seen.push_back(Menu.Highlighted());
            const TRect R = Menu.ItemRect(Index);
            Display().MouseMove(Menu.Surface(), R.Left + 20, R.Top + 2);
        };
    };
    auto Leave = [&](vcl::PopupMenu& Menu) {
        Seen.push_back(Menu.Highlighted());
        // Five pixels past the menu's right edge, which must clear the highlight.
        Display().MouseMove(Menu.Surface(), Menu.Size().cx + 5, 5);
    };
    auto RightClickCopy = [&](vcl::PopupMenu& Menu) {
        Seen.push_back(Menu.Highlighted());
        const TRect R = Menu.ItemRect(Copy);
        Display().Click(Menu.Surface(), R.Left + 20, R.Top + 2, 3);
    };
    EXPECT_TRUE(WithMenu([this] { RightClickEdit(); },
                         {Hover(Copy), Hover(Paste), Hover(Cut), Leave, RightClickCopy}));
    // Each entry is the highlight before its move: nothing at first, Copy after hovering on it,
    // nothing on Paste, Cut after hovering on it, and nothing once the pointer has left.
    const std::vector<std::optional<std::size_t>> Expected = {std::nullopt, Copy, std::nullopt, Cut,
                                                              std::nullopt};
    EXPECT_EQ(Seen, Expected);
    EXPECT_EQ(Display().Clipboard, "100");
}

TEST_F(EditMenuTest, ADisabledBoxOpensNoMenu)
{
    Edit->SetEnabled(false);
    EXPECT_FALSE(WithMenu([this] { RightClickEdit(); }, {[&](vcl::PopupMenu&) { Key(VK_ESCAPE); }}));
    // Only the form itself is on the screen.
    EXPECT_EQ(Display().VisibleSurfaces().size(), 1u);
}

TEST_F(EditMenuTest, AClickOutsideClosesTheMenuAndGoesNoFurther)
{
    // On the form's button, below the menu.
    auto ClickOutside = [this](vcl::PopupMenu&) {
        Display().Click(FormSurface(), Button->Left() + 5, Button->Top() + 5);
    };
    EXPECT_TRUE(WithMenu([this] { RightClick(20, 12); }, {ClickOutside}));
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Edit->Text(), "100");
    EXPECT_EQ(Edit->SelText(), "100");
    Display().Click(FormSurface(), Button->Left() + 5, Button->Top() + 5);
    Settle();
    EXPECT_EQ(Clicks, 1) << "with the menu closed, the button takes clicks again";
}

TEST_F(EditMenuTest, OpensAtThePointerOrInTheBoxAndStaysOnTheScreen)
{
    const TSize Screen = Display().ScreenSize();
    struct Case
    {
        const char* Name;
        TPoint FormAt;
        bool ByKeyboard;
    };
    const Case Cases[] = {
        {"by the mouse", {100, 80}, false},
        {"by the keyboard", {300, 200}, true},
        {"near the bottom right corner", {Screen.cx - 60, Screen.cy - 40}, false},
    };
    for (const Case& C : Cases) {
        auto* Near = new TForm(Application);
        Near->SetBounds(C.FormAt.X, C.FormAt.Y, 200, 100);
        auto* Box = new TEdit(Near);
        Box->SetParent(Near);
        Box->SetBounds(10, 10, 120, 21);
        Near->Show();
        Settle();
        const TPoint Click{40, 18};
        // The keyboard opens the menu at the middle of the box: 10 + 120 / 2 = 70 across and 10 +
        // 21 / 2 = 20 down, in whole pixels.
        const TPoint Expected = C.ByKeyboard ? TPoint{70, 20} : Click;
        TRect Placed;
        WithMenu(
            [&] {
                C.ByKeyboard ? ShiftF10() : Display().Click(Near->Window()->Surface, Click.X, Click.Y, 3);
            },
            {[&](vcl::PopupMenu& Menu) {
                // Read while the menu is open, as its surface may not be found afterwards.
                Placed = Display().Find(Menu.Surface())->Look.Bounds;
                EXPECT_TRUE(Display().Find(Menu.Surface())->Look.Popup);
                Key(VK_ESCAPE);
            }});
        // Worked out before the form is deleted, because it needs the form's surface.
        const TPoint Pointer = Display().ClientToScreen(Near->Window()->Surface, Expected);
        delete Near;
        ASSERT_FALSE(Placed.IsEmpty()) << C.Name;
        EXPECT_GE(Placed.Left, 0) << C.Name;
        EXPECT_GE(Placed.Top, 0) << C.Name;
        EXPECT_LE(Placed.Right, Screen.cx) << C.Name;
        EXPECT_LE(Placed.Bottom, Screen.cy) << C.Name;
        // One flag serves both directions, which holds only while each case fits both ways or
        // neither. A case near just one edge would need a flag for each direction.
        const bool Fits = Pointer.X + Placed.Width() <= Screen.cx && Pointer.Y + Placed.Height() <= Screen.cy;
        EXPECT_EQ(Placed.Left, Fits ? Pointer.X : Pointer.X - Placed.Width()) << C.Name;
        EXPECT_EQ(Placed.Top, Fits ? Pointer.Y : Pointer.Y - Placed.Height()) << C.Name;
    }
}

TEST(PlacePopup, GoesLeftOrAboveAtTheScreensEdgesAndNeverOffIt)
{
    struct Case
    {
        TPoint At;
        TPoint Placed;
    };
    const TSize Size{100, 150};
    const TSize Screen{800, 600};
    // With a size of 100 by 150 on 800 by 600, x 750 would end at 850, so the pop-up goes left to
    // 650; y 500 would end at 650, so it goes up to 350.
    const Case Cases[] = {
        {{10, 20}, {10, 20}},     {{750, 20}, {650, 20}}, {{10, 500}, {10, 350}},
        {{790, 590}, {690, 440}}, {{50, 100}, {50, 100}}, {{60, 120}, {60, 120}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(vcl::PlacePopup(C.At, Size, Screen), C.Placed) << C.At.X << "," << C.At.Y;
    // Neither side has room: 40 + 100 passes 90 and 40 - 100 is below 0, so the place is held at
    // 0.
    EXPECT_EQ(vcl::PlacePopup({40, 50}, {100, 150}, {90, 120}), (TPoint{0, 0})) << "larger than the screen";
    // Only the height is at fault: 100 + 150 passes 200 and 100 - 150 is below 0, so y becomes 0
    // while x stays 30.
    EXPECT_EQ(vcl::PlacePopup({30, 100}, {100, 150}, {800, 200}), (TPoint{30, 0})) << "too high either way";
}

// The raised frame, the highlight bar with white text, the etched separator, the embossed
// item that cannot act ("100" all selected: Undo cannot act, Cut can).
TEST_F(EditMenuTest, PaintsTheClassicLook)
{
    vcl::PixelBuffer Pixels;
    TRect CutRect, UndoRect, SeparatorRect;
    // The first move highlights Cut, and the picture is taken in the second, after the program has
    // had a turn to repaint.
    WithMenu([this] { ShiftF10(); }, {[&](vcl::PopupMenu&) { Key(VK_DOWN); },
                                      [&](vcl::PopupMenu& Menu) {
                                          Pixels = Display().Find(Menu.Surface())->Pixels;
                                          CutRect = Menu.ItemRect(Cut);
                                          UndoRect = Menu.ItemRect(Undo);
                                          SeparatorRect = Menu.ItemRect(1);
                                          Key(VK_ESCAPE);
                                      }});
    // Stops the test here if no picture was taken, since the pixels read below would not exist.
    ASSERT_GT(Pixels.Width, 0);
    const int W = Pixels.Width;
    const int H = Pixels.Height;
    // The frame is two pixels deep: the outer and then the inner pixel at the top left, then the
    // same at the bottom right.
    EXPECT_EQ(Pixels.At(0, 0), 0xC0C0C0u);
    EXPECT_EQ(Pixels.At(1, 1), 0xFFFFFFu);
    EXPECT_EQ(Pixels.At(W - 1, H - 1), 0x000000u);
    EXPECT_EQ(Pixels.At(W - 2, H - 2), 0x808080u);
    // The corner of the item lies clear of its text, so it shows the bar's own colour.
    EXPECT_EQ(Pixels.At(CutRect.Left, CutRect.Top), 0x000080u) << "the highlight bar";
    EXPECT_GT(test::PixelsOfColour(Pixels, CutRect, 0xFFFFFFu), 2) << "white text on it";
    EXPECT_GT(test::PixelsOfColour(Pixels, UndoRect, 0xFFFFFFu), 2) << "the embossed light under the text";
    EXPECT_GT(test::PixelsOfColour(Pixels, UndoRect, 0x808080u), 2) << "the grey text";
    EXPECT_EQ(test::PixelsOfColour(Pixels, UndoRect, 0x000000u), 0) << "no black text";
    const int Middle = SeparatorRect.Top + SeparatorRect.Height() / 2;
    EXPECT_EQ(Pixels.At(W / 2, Middle - 1), 0x808080u) << "the separator's shadow";
    EXPECT_EQ(Pixels.At(W / 2, Middle), 0xFFFFFFu) << "over its highlight";
}

} // namespace
