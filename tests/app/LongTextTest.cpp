// An edit box with a text far longer than it is wide: it scrolls, shows and places the caret
// as it would if it measured and drew the whole text every time.
#include "OptionUnit.h"
#include "UserSession.h"
#include "forms/FormWindow.h"
#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Digits(std::size_t Length)
{
    std::string Text;
    for (std::size_t I = 0; I < Length; ++I) Text.push_back(static_cast<char>('0' + (I * 7 + I / 10) % 10));
    return Text;
}

TEdit* ActiveEdit()
{
    return static_cast<TOptionForm*>(test::UserSession::ActiveForm())->OptionEdit;
}

// The text area of the edit box as presented, and as the whole text drawn at the scroll
// offset shows there, with the caret in its column.
struct TextAreaPixels
{
    std::vector<std::uint32_t> Presented;
    std::vector<std::uint32_t> Expected;
};

TextAreaPixels LookAt(test::UserSession& Session)
{
    TEdit* Edit = ActiveEdit();
    const TRect Area = Edit->TextArea();
    vcl::PixelBuffer Reference;
    Reference.Resize(Area.Width(), Area.Height());
    Reference.Pixels.assign(Reference.Pixels.size(), ColorToPixel(Edit->Color()));
    TCanvas Canvas(Reference);
    Canvas.Font.Assign(Edit->Font());
    const int Y = (Area.Height() - Canvas.TextHeight()) / 2;
    Canvas.TextOut(-Edit->ScrollOffset(), Y, Edit->Text(), Edit->Font().Color);
    const int CaretX = Canvas.TextWidth(Edit->Text().substr(0, Edit->CaretPosition())) - Edit->ScrollOffset();
    if (Edit->CaretShown()) Canvas.Line(CaretX, Y, CaretX, Y + Canvas.TextHeight(), clWindowText);

    const vcl::PixelBuffer& Shown = Session.Display().Find(Edit->ParentForm()->Window()->Surface)->Pixels;
    const TPoint At = Edit->FormOrigin();
    TextAreaPixels Seen{{}, Reference.Pixels};
    for (int Y0 = 0; Y0 < Area.Height(); ++Y0)
        for (int X0 = 0; X0 < Area.Width(); ++X0)
            Seen.Presented.push_back(Shown.At(At.X + Area.Left + X0, At.Y + Area.Top + Y0));
    return Seen;
}

class LongText : public testing::TestWithParam<unsigned>
{
};

// With the caret at either end of 100,000 characters, the box shows the part of the text its
// scrolling brings in, exactly as the whole text drawn there would look, caret included.
TEST_P(LongText, ShowsItsScrolledPartAsTheWholeTextWouldLook)
{
    const std::string Long = Digits(100000);
    TextAreaPixels Seen;
    test::UserSession Session;
    Session.Do({"Alt+R"})
        .Then([&] {
            ActiveEdit()->Text = Long;
            Session.Display().PressKey(GetParam());
        })
        .Then([&] {
            TEdit* Edit = ActiveEdit();
            EXPECT_EQ(Edit->CaretPosition(), GetParam() == VK_END ? static_cast<int>(Long.size()) : 0);
            ASSERT_TRUE(Edit->CaretShown());
            Seen = LookAt(Session);
        })
        .Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
    ASSERT_FALSE(Seen.Expected.empty());
    EXPECT_EQ(Seen.Presented, Seen.Expected);
}

INSTANTIATE_TEST_SUITE_P(Edit, LongText, testing::Values(VK_HOME, VK_END),
                         [](const testing::TestParamInfo<unsigned>& Info) {
                             return Info.param == VK_HOME ? "CaretAtTheStart" : "CaretAtTheEnd";
                         });

// A click lands on the character boundary nearest to the pointer, in the scrolled text.
TEST(LongText, ClickPlacesTheCaretUnderThePointer)
{
    const std::string Long = Digits(100000);
    test::UserSession Session;
    Session.Do({"Alt+R"})
        .Then([&] {
            ActiveEdit()->Text = Long;
            Session.Display().PressKey(VK_END);
        })
        .Then([&] {
            TEdit* Edit = ActiveEdit();
            const TPoint At = Edit->FormOrigin();
            const int X = Edit->TextArea().Left + 37;
            Session.Display().Click(Edit->ParentForm()->Window()->Surface, At.X + X,
                                    At.Y + Edit->Height() / 2);
        })
        .Then([&] {
            TEdit* Edit = ActiveEdit();
            const std::size_t Expected =
                vcl::FontEngine::Instance().HitTest(Edit->Font(), Long, 37 + Edit->ScrollOffset());
            EXPECT_EQ(static_cast<std::size_t>(Edit->CaretPosition()), Expected);
            EXPECT_GT(Expected, Long.size() - 40);
        })
        .Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
}

} // namespace
