// Input reaches only a control that is visible and enabled: disabling or hiding the control
// with the focus moves the focus to the next one in tab order, and no key, text or Enter
// reaches the control left behind.
#include "OptionUnit.h"
#include "forms/FormWindow.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class UnusableControlTest : public testing::Test
{
protected:
    UnusableControlTest()
        : FDisplay(new vcl::HeadlessDisplay), FProgram(std::unique_ptr<vcl::Display>(FDisplay))
    {
    }

    vcl::HeadlessDisplay* FDisplay;
    vcl::ProgramScope FProgram;
};

TEST_F(UnusableControlTest, FocusMovesOnAndInputStaysAway)
{
    struct Case
    {
        const char* Name;
        // Made on the dialog with the edit box focused.
        std::function<void(TOptionForm&)> Change;
        std::function<void(vcl::HeadlessDisplay&)> Input;
        const char* Focus;
        int Result;
    };
    auto Keys = [](vcl::HeadlessDisplay& D) {
        D.Type("7");
        D.PressKey(VK_BACK);
        D.PressKey(VK_END);
        D.PressKey(VK_ESCAPE);
    };
    auto Committed = [](vcl::HeadlessDisplay& D) {
        D.Commit("7");
        D.PressKey(VK_ESCAPE);
    };
    auto Enter = [](vcl::HeadlessDisplay& D) { D.PressKey(VK_RETURN); };
    const Case Cases[] = {
        {"EditDisabled", [](TOptionForm& F) { F.OptionEdit->SetEnabled(false); }, Keys, "OkBitBtn", mrCancel},
        {"EditHidden", [](TOptionForm& F) { F.OptionEdit->SetVisible(false); }, Keys, "OkBitBtn", mrCancel},
        {"EditDisabledThenText", [](TOptionForm& F) { F.OptionEdit->SetEnabled(false); }, Committed,
         "OkBitBtn", mrCancel},
        {"OkDisabledWhileFocused",
         [](TOptionForm& F) {
             F.OkBitBtn->SetFocus();
             F.OkBitBtn->SetEnabled(false);
         },
         Enter, "BitBtn1", mrCancel},
        {"CancelHiddenWhileFocusedWrapsToTheEdit",
         [](TOptionForm& F) {
             F.BitBtn1->SetFocus();
             F.BitBtn1->SetVisible(false);
         },
         Enter, "OptionEdit", mrOk},
    };
    for (const Case& C : Cases) {
        TOptionForm Dialog(Application);
        Dialog.SetOption(50);
        int Step = 0;
        FDisplay->SetUser([&] {
            if (Step++ > 0) return false;
            C.Change(Dialog);
            EXPECT_EQ(Dialog.ActiveControl() ? Dialog.ActiveControl()->Name() : "none", C.Focus) << C.Name;
            C.Input(*FDisplay);
            return true;
        });
        EXPECT_EQ(Dialog.ShowModal(), C.Result) << C.Name;
        EXPECT_EQ(Dialog.OptionEdit->Text(), "50") << C.Name;
    }
}

// A button disabled while the mouse holds it down is not pressed by the release.
TEST_F(UnusableControlTest, ButtonDisabledUnderTheMouseIsNotPressed)
{
    TOptionForm Dialog(Application);
    int Step = 0;
    FDisplay->SetUser([&] {
        const TRect Ok = Dialog.OkBitBtn->BoundsRect();
        const vcl::SurfaceId Surface = Dialog.Window()->Surface;
        switch (Step++) {
        case 0:
            FDisplay->MouseDown(Surface, Ok.Left + 5, Ok.Top + 5);
            return true;
        case 1:
            EXPECT_TRUE(Dialog.OkBitBtn->Down());
            Dialog.OkBitBtn->SetEnabled(false);
            EXPECT_FALSE(Dialog.OkBitBtn->Down());
            FDisplay->MouseUp(Surface, Ok.Left + 5, Ok.Top + 5);
            return true;
        case 2:
            FDisplay->PressKey(VK_ESCAPE);
            return true;
        default:
            return false;
        }
    });
    EXPECT_EQ(Dialog.ShowModal(), mrCancel);
}

} // namespace
