// A control class the layer does not know is accessible by describing itself: the model reads
// its role, name, key and action from the class, adds the states every object has, finds it
// in the tree and at its place on the screen, and runs its action on the loop as it runs a
// button's.
#include "accessibility/Accessible.h"
#include "accessibility/AccessibleActions.h"
#include "accessibility/ChangeTracker.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl::a11y;

// A flat button of a tool bar: a graphic control, so neither a tab stop nor ever focused,
// which its mnemonic presses.
class TToolButton : public TGraphicControl
{
public:
    explicit TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {}

    void Click() override
    {
        ++Presses;
        TGraphicControl::Click();
    }
    bool MnemonicPressed() override
    {
        Click();
        return true;
    }
    void DescribeAccessible(Description& Into) const override
    {
        TGraphicControl::DescribeAccessible(Into);
        Into.Role = Role::PushButton;
        Into.Mnemonic = Mnemonic();
        Into.Actions.push_back(
            {"press", "Presses the tool button", true, [](TControl& Self) { Self.Click(); }});
    }

    int Presses = 0;
};

class DescribedControlTest : public testing::Test
{
protected:
    DescribedControlTest()
        : FDisplay(new vcl::HeadlessDisplay), FProgram(std::unique_ptr<vcl::Display>(FDisplay)),
          Form(new TForm(Application)), Button(new TToolButton(Form))
    {
        Form->SetBounds(0, 0, 200, 100);
        Form->Caption = "Tools";
        Button->SetParent(Form);
        Button->SetBounds(10, 10, 60, 22);
        Button->Caption = "&Save";
        Form->Show();
        // Each turn of the loop is a look at the screen, which gives no input.
        FDisplay->SetUser([] { return true; });
    }

    static std::vector<std::pair<State, bool>> StateChanges(const std::vector<Change>& Changes,
                                                            const TControl* Source)
    {
        std::vector<std::pair<State, bool>> Seen;
        for (const Change& C : Changes)
            if (C.Type == Change::Kind::StateChanged && C.Source == Source)
                Seen.emplace_back(C.Changed, C.On);
        return Seen;
    }

    vcl::HeadlessDisplay* FDisplay;
    vcl::ProgramScope FProgram;
    TForm* Form;
    TToolButton* Button;
};

TEST_F(DescribedControlTest, TheModelReadsTheClassAndAddsWhatEveryObjectHas)
{
    EXPECT_EQ(RoleOf(Button), Role::PushButton);
    EXPECT_EQ(NameOf(Button), "Save");
    EXPECT_EQ(KeyBindingOf(Button), "<Alt>s");
    StateSet Expected;
    for (State S : {State::Enabled, State::Sensitive, State::Visible, State::Showing}) Expected.Set(S);
    EXPECT_EQ(StatesOf(Button), Expected);

    ASSERT_EQ(ActionsOf(Button).size(), 1u);
    EXPECT_EQ(ActionsOf(Button)[0].Name, "press");
    EXPECT_EQ(ActionsOf(Button)[0].Description, "Presses the tool button");
    EXPECT_EQ(ActionsOf(Button)[0].KeyBinding, "<Alt>s");

    EXPECT_EQ(ChildrenOf(Form), std::vector<const TControl*>{Button});
    EXPECT_EQ(ParentOf(Button), Form);
    const TRect Extents = ExtentsOf(Button);
    EXPECT_EQ(ObjectAt(nullptr, {Extents.Left + 5, Extents.Top + 5}), Button);
    // A class that describes nothing of its own is a panel named by its caption.
    EXPECT_EQ(RoleOf(Form), Role::Frame);
    auto* Plain = new TControl(Form);
    Plain->SetParent(Form);
    Plain->Caption = "&Plain";
    EXPECT_EQ(RoleOf(Plain), Role::Panel);
    EXPECT_EQ(NameOf(Plain), "Plain");
    EXPECT_EQ(KeyBindingOf(Plain), "");
    EXPECT_TRUE(ActionsOf(Plain).empty());
}

TEST_F(DescribedControlTest, ItsActionRunsOnTheLoopWhileItIsUsable)
{
    EXPECT_FALSE(DoAction(Button, 1));
    EXPECT_TRUE(DoAction(Button, 0));
    EXPECT_EQ(Button->Presses, 0) << "the action runs after the request has been answered";
    Application->HandleMessage();
    EXPECT_EQ(Button->Presses, 1);

    ChangeTracker Tracker;
    Tracker.Changes();
    Button->SetEnabled(false);
    const std::vector<std::pair<State, bool>> Disabled{{State::Enabled, false}, {State::Sensitive, false}};
    EXPECT_EQ(StateChanges(Tracker.Changes(), Button), Disabled);
    EXPECT_FALSE(DoAction(Button, 0));
    // An action asked for while the control was usable is dropped if it no longer is.
    Button->SetEnabled(true);
    EXPECT_TRUE(DoAction(Button, 0));
    Button->SetEnabled(false);
    Application->HandleMessage();
    EXPECT_EQ(Button->Presses, 1);
}

} // namespace
