// How the accessible model names controls: captions as they show, and the label that ties
// itself to an edit box by its FocusControl before any label that only sits beside it.
#include "accessibility/Accessible.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl::a11y;

TEST(AccessibleNamesTest, CaptionsShowWithoutTheirAcceleratorMarks)
{
    // In "&&&Go" the first two marks stand for one shown "&" and the third marks the G; a mark at
    // the very end has no letter to mark and stays.
    const std::pair<const char*, const char*> Cases[] = {{"&Run Option", "Run Option"},
                                                         {"Salt && Pepper", "Salt & Pepper"},
                                                         {"&&&Go", "&Go"},
                                                         {"End&", "End&"}};
    for (const auto& [Caption, Shown] : Cases) EXPECT_EQ(WithoutAccelerators(Caption), Shown) << Caption;
}

class LabelledBoxTest : public testing::Test
{
protected:
    LabelledBoxTest() : FProgram(std::make_unique<vcl::HeadlessDisplay>()), Form(new TForm(Application))
    {
        // The box covers x 100 to 220 and y 50 to 71. Beside lies left of it within those rows,
        // while Above ends at y 33, clear of them.
        Box = Place(new TEdit(Form), 100, 50, 120, 21);
        Beside = Place(new TLabel(Form), 40, 54, 40, 13);
        Beside->Caption = "&Beside";
        Above = Place(new TLabel(Form), 100, 20, 40, 13);
        Above->Caption = "Above";
    }

    template <class TControlClass> TControlClass* Place(TControlClass* Control, int X, int Y, int W, int H)
    {
        Control->SetParent(Form);
        Control->SetBounds(X, Y, W, H);
        return Control;
    }

    // Declared before Form, because members are initialised in this order and Form's initialiser
    // already uses Application.
    vcl::ProgramScope FProgram;
    TForm* Form;
    TEdit* Box;
    TLabel* Beside;
    TLabel* Above;
};

TEST_F(LabelledBoxTest, TheLabelOnTheSameRowNamesTheBoxUntilOneNamesItsFocusControl)
{
    EXPECT_EQ(NameOf(Box), "Beside");
    EXPECT_EQ(KeyBindingOf(Beside), "<Alt>b");
    EXPECT_TRUE(RelationsOf(Above).empty());
    // From here the explicit tie outranks the position, and Beside loses its relation as well as
    // the name.
    Above->FocusControl = Box;
    EXPECT_EQ(NameOf(Box), "Above");
    ASSERT_EQ(RelationsOf(Above).size(), 1u);
    EXPECT_EQ(RelationsOf(Above)[0].Targets, std::vector<const TControl*>{Box});
    EXPECT_TRUE(RelationsOf(Beside).empty());
}

TEST_F(LabelledBoxTest, ALabelOutOfTheRowOrRightOfTheBoxNamesNothing)
{
    // Top 80 is below the box's bottom edge at 71, though the label is still to its left.
    Beside->SetBounds(40, 80, 40, 13);
    EXPECT_EQ(NameOf(Box), "");
    // Back on the box's rows, but 230 is past its right edge at 220.
    Beside->SetBounds(230, 54, 40, 13);
    EXPECT_EQ(NameOf(Box), "");
    EXPECT_TRUE(RelationsOf(Box).empty());
}

} // namespace
