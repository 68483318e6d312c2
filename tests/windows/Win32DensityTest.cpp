// The Windows display's answer to WM_DPICHANGED, the message the system sends a per-monitor
// aware window moved to a monitor of another density (Wine sends none: the message is sent
// here as the system would): the form is scaled to the new density, its edit box keeps its
// text and selection, and the window takes the rectangle the message suggests.
#include "SystemMessages.h"
#include "forms/Program.h"
#include "platform/Display.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

// Lets the program take what the display queued.
void Settle()
{
    bool Done = false;
    Application->SetTimer(std::chrono::milliseconds(100), [&] { Done = true; });
    while (!Done) Application->HandleMessage();
}

TEST(Win32Density, AMoveToADenserMonitorScalesTheFormIntoTheSuggestedRectangle)
{
    vcl::ProgramScope Program(test::MakeWindowsDisplay());
    const int Start = Screen->PixelsPerInch();
    auto* Form = new TForm(Application);
    Form->Caption = "Density";
    Form->SetBorderStyle(bsDialog);
    Form->SetClientWidth(289);
    Form->SetClientHeight(160);
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(112, 56, 121, 21);
    Edit->SetText("1234");
    Form->Show();
    Edit->SetSelection(1, 3);
    Settle();
    void* Window = test::WindowCaptioned(L"Density");
    ASSERT_NE(Window, nullptr);

    const int Denser = Start * 3 / 2;
    test::SendDensityChange(Window, Denser, {40, 30, 40 + 450, 30 + 290});
    Settle();

    EXPECT_EQ(Form->CurrentPPI(), Denser);
    EXPECT_EQ(Form->ClientWidth(), 434);
    EXPECT_EQ(Form->ClientHeight(), 240);
    EXPECT_EQ(Edit->BoundsRect(), Bounds(168, 84, 182, 32)) << "at 1.5 times";
    EXPECT_EQ(Edit->Text(), "1234");
    EXPECT_EQ(Edit->SelStart(), 1);
    EXPECT_EQ(Edit->SelLength(), 2);
    const test::ScreenRect Now = test::WindowRectangle(Window);
    EXPECT_EQ(Now.Left, 40);
    EXPECT_EQ(Now.Top, 30);
    EXPECT_EQ(Now.Right - Now.Left, 450);
    EXPECT_EQ(Now.Bottom - Now.Top, 290);
    EXPECT_EQ(Screen->PixelsPerInch(), Denser) << "the next window opens at the new density";
    delete Form;
}

} // namespace
