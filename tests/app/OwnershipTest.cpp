// Who destroys what: the dialog of a command that failed part-way stays with the main window
// and goes with it; a dialog that could not be built is gone at once.
#include "OptionUnit.h"
#include "ScopedResource.h"
#include "UserSession.h"
#include "classes/ClassRegistry.h"

#include <gtest/gtest.h>

namespace {

// Destructor calls of TRejectingEdit, summed over the whole process, so the test that reads the
// count sets it back to 0 first.
int EditsDestroyed = 0;

// An edit box that refuses the preset, so that the command fails after building its dialog.
class TRejectingEdit : public TEdit
{
public:
    explicit TRejectingEdit(TComponent* AOwner) : TEdit(AOwner) {}
    ~TRejectingEdit() override { ++EditsDestroyed; }
    // The refusal comes before the base class is called, so the box's text stays as it was; any
    // value but "50" goes through unchanged.
    void SetText(const AnsiString& Value) override
    {
        if (Value == "50") throw Exception("50 refused");
        TEdit::SetText(Value);
    }
};

// The layout gives the edit box no text of its own, so "50" is first refused when the command
// presets it on a finished dialog.
const char* const RejectingLayout = "object OptionForm: TOptionForm\n"
                                    "  object OptionLabel: TLabel\n  end\n"
                                    "  object OptionEdit: TRejectingEdit\n  end\n"
                                    "  object OkBitBtn: TBitBtn\n    OnClick = OkBitBtnClick\n  end\n"
                                    "  object BitBtn1: TBitBtn\n    Kind = bkCancel\n  end\n"
                                    "end\n";

// Each form adds the result of a comparison, 1 for a TOptionForm or a class derived from it and 0
// for any other.
int OptionForms()
{
    int Count = 0;
    for (int I = 0; I < Screen->FormCount(); ++I)
        Count += dynamic_cast<TOptionForm*>(Screen->Forms(I)) != nullptr;
    return Count;
}

TEST(Ownership, DialogOfAFailedCommandStaysUntilTheMainWindowGoes)
{
    // The layout names this class, so it has to be registered before the command builds the
    // dialog.
    vcl::RegisterClass<TRejectingEdit>("TRejectingEdit");
    test::ScopedResource Layout("TOPTIONFORM", RejectingLayout);
    EditsDestroyed = 0;
    test::UserSession Session;
    Session.Do({"Alt+R", "Enter"})
        .Then([] {
            EXPECT_EQ(OptionForms(), 1) << "left behind, owned by the main window";
            EXPECT_TRUE(Application->MainForm()->Enabled());
            EXPECT_EQ(EditsDestroyed, 0);
        })
        .Do({"close main"});
    EXPECT_EQ(Session.Run(), 0);
    EXPECT_EQ(Session.Transcript(), std::vector<std::string>{"box: 50 refused"});
    // The step above saw 0 while the main window was still up, and Session is still alive here, so
    // the one destruction belongs to the closing of the window.
    EXPECT_EQ(EditsDestroyed, 1) << "destroyed with the main window";
    vcl::UnregisterClass("TRejectingEdit");
}

TEST(Ownership, DialogThatCannotBeBuiltIsGoneAtOnce)
{
    test::ScopedResource Layout("TOPTIONFORM", "object OptionForm: TOptionForm\n  Colour = clRed\nend\n");
    test::UserSession Session;
    Session.Do({"Alt+R", "Enter"})
        .Then([] {
            EXPECT_EQ(OptionForms(), 0);
            EXPECT_EQ(Screen->FormCount(), 1);
        })
        .Do({"close main"});
    EXPECT_EQ(Session.Run(), 0);
    EXPECT_EQ(Session.Transcript(),
              std::vector<std::string>{"box: TOPTIONFORM, line 2: OptionForm.Colour: unknown property"});
}

} // namespace
