// A control that cannot paint (as when the font engine fails) is reported once in a box, like
// an exception of a handler; the loop goes on, and painting that keeps failing brings up no
// more boxes.
#include "UserSession.h"
#include "forms/FormWindow.h"
#include "forms/Program.h"
#include "platform/headless/HeadlessDisplay.h"
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class TUnpaintable : public TControl
{
public:
    explicit TUnpaintable(TComponent* AOwner) : TControl(AOwner) { SetBounds(10, 10, 50, 20); }
    void Paint(TCanvas&) override
    {
        ++Attempts;
        throw Exception("The font file \"broken.ttf\" cannot be read");
    }
    int Attempts = 0;
};

TEST(PaintFailure, IsReportedOnceAndTheLoopGoesOn)
{
    auto* Display = new vcl::HeadlessDisplay;
    vcl::ProgramScope Program{std::unique_ptr<vcl::Display>(Display)};
    TForm* Form = nullptr;
    Application->CreateForm(&Form);
    Form->SetBounds(0, 0, 200, 100);
    auto* Unpaintable = new TUnpaintable(Form);
    Unpaintable->SetParent(Form);
    Form->Show();

    std::set<vcl::SurfaceId> Boxes;
    int Moves = 0;
    Display->SetUser([&] {
        ++Moves;
        // Every move makes the control paint again; a box that comes up is dismissed.
        Unpaintable->Invalidate();
        if (Display->Focused() != Form->Window()->Surface) {
            Boxes.insert(Display->Focused());
            EXPECT_EQ(test::UserSession::MessageText(Screen->ActiveForm()),
                      "The font file \"broken.ttf\" cannot be read");
            Display->PressKey(VK_RETURN);
        }
        return true;
    });
    while (Moves < 10) Application->HandleMessage();
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_GE(Unpaintable->Attempts, 8);
    EXPECT_EQ(Display->Focused(), Form->Window()->Surface);
    EXPECT_EQ(Display->VisibleSurfaces().size(), 1u) << "a box stays up";
}

} // namespace
