// A form's pixels stay within the screen whatever size a layout asks for or the display
// reports, and a fixed-size form keeps its own size.
#include "ProgramFixture.h"
#include "forms/FormWindow.h"

namespace {

class FormSizeTest : public test::ProgramFixture
{
protected:
    // The screen of the in-memory display.
    static constexpr int ScreenWidth = 1280;
    static constexpr int ScreenHeight = 1024;

    // Style and size are set before Show, so the window opens with them and is not resized
    // afterwards.
    TForm* ShowForm(TBorderStyle Style, int Width, int Height)
    {
        auto* Form = new TForm(Application);
        Form->SetBorderStyle(Style);
        Form->SetClientWidth(Width);
        Form->SetClientHeight(Height);
        Form->Show();
        Settle();
        return Form;
    }

    // Handles messages until HeadlessStall is thrown, which is the loop's normal end and no
    // failure. The callback returns false for a user who does nothing more.
    void Settle()
    {
        Display().SetUser([] { return false; });
        try {
            for (;;) Application->HandleMessage();
        } catch (const vcl::HeadlessStall&) {
        }
    }

    // Reads the size of the pixels held for the window, which the tests compare apart from the
    // form's own ClientWidth and ClientHeight.
    static std::pair<int, int> BufferSize(const TForm* Form)
    {
        return {Form->Window()->Pixels.Width, Form->Window()->Pixels.Height};
    }
};

TEST_F(FormSizeTest, LayoutAskingForAHugeFormGetsTheScreenAtMost)
{
    TForm* Form = ShowForm(bsSizeable, 20000, 15000);
    EXPECT_EQ(BufferSize(Form), (std::pair{ScreenWidth, ScreenHeight}));
    EXPECT_EQ(Form->ClientWidth(), ScreenWidth);
    EXPECT_EQ(Form->ClientHeight(), ScreenHeight);
}

TEST_F(FormSizeTest, ResizesOfASizeableFormAreBoundedByTheScreen)
{
    TForm* Form = ShowForm(bsSizeable, 300, 200);
    // The cases resize the same form in turn, so the last one shows that it shrinks again after
    // reaching the limit. Width and height are bounded apart: 100 by 40000 becomes 100 by 1024.
    const struct
    {
        int Width, Height;
        std::pair<int, int> Buffer;
    } Cases[] = {
        {640, 480, {640, 480}},
        {30000, 30000, {ScreenWidth, ScreenHeight}},
        {100, 40000, {100, ScreenHeight}},
        {300, 200, {300, 200}},
    };
    for (const auto& Case : Cases) {
        Display().Resize(Form->Window()->Surface, Case.Width, Case.Height);
        Settle();
        EXPECT_EQ(BufferSize(Form), Case.Buffer) << Case.Width << " x " << Case.Height;
        EXPECT_EQ(Form->ClientWidth(), Case.Buffer.first);
    }
}

TEST_F(FormSizeTest, FixedSizeFormsKeepTheirSizeWhateverTheDisplayReports)
{
    for (TBorderStyle Style : {bsDialog, bsSingle, bsToolWindow}) {
        TForm* Form = ShowForm(Style, 289, 160);
        // The 10 by 10 report matters as much as the large ones: a fixed size must not shrink
        // either, so a mere upper bound would fail here.
        for (auto [Width, Height] : {std::pair{1280, 985}, {30000, 30000}, {10, 10}}) {
            Display().Resize(Form->Window()->Surface, Width, Height);
            Settle();
            EXPECT_EQ(BufferSize(Form), (std::pair{289, 160}))
                << static_cast<int>(Style) << ": " << Width << " x " << Height;
            EXPECT_EQ(Form->ClientWidth(), 289);
            EXPECT_EQ(Form->ClientHeight(), 160);
        }
    }
}

} // namespace
