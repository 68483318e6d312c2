// Binding a layout to a form class: what a good layout gives, and the error every fault in
// one names.
#include "ProgramFixture.h"
#include "ScopedResource.h"
#include "vcl/Buttons.h"

namespace {

// The form each layout is bound to. Its constructor body is empty: FLayout does the binding while
// the form is under construction, so a fault in the layout comes out of the constructor as an
// exception.
class TProbeForm : public TForm
{
public:
    TButton* GoButton = nullptr;
    TLabel* Caption1 = nullptr;
    int Clicks = 0;
    void GoButtonClick(TObject*) { ++Clicks; }

    explicit TProbeForm(TComponent* Owner) : TForm(Owner) {}

private:
    // Must stay the last member. Members are initialised in the order of declaration, so if this
    // came first, the nullptr initialisers would wipe the pointers it had just filled.
    vcl::FormLayout<TProbeForm> FLayout{this};
};

} // namespace

// Ties the names a layout may use to the members they stand for. A field listed here must find a
// component of its name and type in the layout, and an event can name only a method listed here.
template <> const vcl::Published<TProbeForm>& vcl::PublishedOf<TProbeForm>()
{
    static const Published<TProbeForm> Table{
        "TProbeForm",
        {PublishedField("GoButton", &TProbeForm::GoButton),
         PublishedField("Caption1", &TProbeForm::Caption1)},
        {PublishedMethod("GoButtonClick", &TProbeForm::GoButtonClick)},
    };
    return Table;
}

namespace {

std::string Layout(const std::string& FormProperties, const std::string& Button,
                   const std::string& Extra = "")
{
    return "object ProbeForm: TProbeForm\n" + FormProperties + "  object GoButton: TButton\n" + Button +
           "  end\n"
           "  object Caption1: TLabel\n  end\n" +
           Extra + "end\n";
}

using LayoutReaderTest = test::ProgramFixture;

TEST_F(LayoutReaderTest, GoodLayoutFillsFieldsSetsPropertiesAndBindsHandlers)
{
    // Set up before the form, which looks for its layout under its class name in capitals while it
    // is constructed.
    test::ScopedResource Resource(
        "TPROBEFORM",
        Layout("  Caption = 'Probe'\n  BorderIcons = [biSystemMenu, biMinimize]\n  Font.Height = -13\n",
               "    Left = 8\n    Caption = '&Go'\n    Default = True\n    ModalResult = 2\n"
               "    OnClick = GoButtonClick\n"));
    TProbeForm Form(Application);
    ASSERT_NE(Form.GoButton, nullptr);
    ASSERT_NE(Form.Caption1, nullptr);
    EXPECT_EQ(Form.Caption(), "Probe");
    EXPECT_TRUE(Form.BorderIcons().Contains(biMinimize));
    // The list in the layout is the whole set: an icon it leaves out is off.
    EXPECT_FALSE(Form.BorderIcons().Contains(biMaximize));
    EXPECT_EQ(Form.GoButton->Left(), 8);
    EXPECT_EQ(Form.GoButton->Parent(), &Form);
    EXPECT_EQ(Form.GoButton->Owner(), &Form);
    EXPECT_EQ(Form.GoButton->Font().Height, -13) << "children take the form's font";
    EXPECT_TRUE(Form.GoButton->Default);
    // The layout gives the number 2, which is mrCancel.
    EXPECT_EQ(Form.GoButton->ModalResult, mrCancel);
    Form.GoButton->Click();
    EXPECT_EQ(Form.Clicks, 1);
    EXPECT_EQ(Form.ModalResult, mrCancel) << "a press sets the form's result";
}

struct BrokenLayout
{
    // Also the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* Name;
    std::string Text;
    // The whole expected message, or null where only its opening, the resource and a line number,
    // is checked.
    const char* Message;
    // GoogleTest calls this to print the parameter; the case's name reads better than its bytes.
    friend void PrintTo(const BrokenLayout& Case, std::ostream* Out) { *Out << Case.Name; }
};

class BrokenLayoutTest : public test::ProgramFixture, public testing::WithParamInterface<BrokenLayout>
{
};

TEST_P(BrokenLayoutTest, FailsConstructionNamingTheFault)
{
    test::ScopedResource Resource("TPROBEFORM", GetParam().Text);
    int FormsBefore = Screen->FormCount();
    try {
        TProbeForm Form(Application);
        // Reached only if construction throws nothing. An exception of another type is not caught
        // here and fails the test through GoogleTest.
        ADD_FAILURE() << "the layout was accepted";
    } catch (const EReadError& E) {
        if (GetParam().Message)
            EXPECT_EQ(E.Message(), GetParam().Message);
        else
            EXPECT_EQ(E.Message().rfind("TPROBEFORM, line ", 0), 0u) << E.Message();
    }
    // The TForm base is complete when FLayout throws, so unwinding runs its destructor, which must
    // take the form off the screen's list and out of Application.
    EXPECT_EQ(Screen->FormCount(), FormsBefore) << "the half-built form is gone";
    EXPECT_EQ(Application->ComponentCount(), 0);
}

const BrokenLayout BrokenLayouts[] = {
    {"UnknownClass", Layout("", "", "  object Odd: TNoSuchClass\n  end\n"),
     "TPROBEFORM, line 6: Odd: class TNoSuchClass not found"},
    {"UnknownProperty", Layout("  Wdith = 5\n", ""), "TPROBEFORM, line 2: ProbeForm.Wdith: unknown property"},
    {"UnknownSubProperty", Layout("  Font.Hieght = 5\n", ""),
     "TPROBEFORM, line 2: ProbeForm.Font.Hieght: unknown property"},
    {"WrongValueType", Layout("", "    Left = 'abc'\n"),
     "TPROBEFORM, line 3: GoButton.Left: expected an integer"},
    {"UnknownHandler", Layout("", "    OnClick = GoButtonClik\n"),
     "TPROBEFORM, line 3: GoButton.OnClick: TProbeForm has no handler named GoButtonClik"},
    {"UnknownEnumerator", Layout("  BorderStyle = bsRound\n", ""),
     "TPROBEFORM, line 2: ProbeForm.BorderStyle: invalid value bsRound"},
    {"UnknownSetItem", Layout("  BorderIcons = [biClose]\n", ""),
     "TPROBEFORM, line 2: ProbeForm.BorderIcons: invalid value biClose"},
    {"UnknownColour", Layout("  Color = clPink\n", ""),
     "TPROBEFORM, line 2: ProbeForm.Color: unknown colour clPink"},
    {"DuplicateName", Layout("", "", "  object GoButton: TButton\n  end\n"),
     "TPROBEFORM, line 6: GoButton: A component named GoButton already exists"},
    {"ChildOfALabel", Layout("", "", "  object Box: TLabel\n    object Inner: TLabel\n    end\n  end\n"),
     "TPROBEFORM, line 6: Box: a TLabel cannot hold other controls"},
    {"FieldWithoutComponent", "object ProbeForm: TProbeForm\n  object GoButton: TButton\n  end\nend\n",
     "TPROBEFORM: TProbeForm.Caption1: no component of that name"},
    {"FieldOfAnotherClass",
     "object ProbeForm: TProbeForm\n  object GoButton: TLabel\n  end\n  object Caption1: TLabel\n  "
     "end\nend\n",
     "TPROBEFORM: TProbeForm.GoButton: the layout makes it a TLabel, which the field cannot hold"},
    {"AnotherFormClass", "object ProbeForm: TOtherForm\nend\n",
     "TPROBEFORM: the layout describes TOtherForm, not TProbeForm"},
    {"BadGlyphData", Layout("", "", "  object Pic: TBitBtn\n    Glyph.Data = {00010000}\n  end\n"), nullptr},
    {"SyntaxError", "object ProbeForm: TProbeForm\n  Left 5\nend\n", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Layouts, BrokenLayoutTest, testing::ValuesIn(BrokenLayouts),
                         [](const testing::TestParamInfo<BrokenLayout>& Info) { return Info.param.Name; });

} // namespace
