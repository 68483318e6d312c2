// A message box is wide enough for its caption in a usual title bar: the caption set in a bold
// sans-serif of 9 points, beside the window's icon and three title-bar buttons.
#include "UserSession.h"
#include "graphics/FontEngine.h"

#include <gtest/gtest.h>

namespace {

// What the common window-manager themes put beside the caption, at 96 pixels per inch: the
// icon and three buttons of 20 pixels, each with 4 pixels around it, and the title's ends.
// Openbox's default theme takes some 110 pixels.
constexpr int TitleBarRoomAt96 = 4 * (20 + 2 * 4) + 2 * 8;

int UsualTitleWidth(const std::string& Caption, int Ppi)
{
    TFont Title;
    Title.Name = "DejaVu Sans";
    Title.Style = {fsBold};
    Title.Height = -12 * Ppi / 96;
    return vcl::FontEngine::Instance().TextWidth(Title, Caption) + TitleBarRoomAt96 * Ppi / 96;
}

TEST(BoxTitle, AShortMessagesBoxIsAsWideAsItsCaptionNeedsInATitleBar)
{
    for (int Ppi : {96, 192}) {
        test::UserSession Session;
        Session.Display().SetPixelsPerInch(Ppi);
        Session.Do({"Alt+R", "type 77", "Enter"})
            .Then([&] {
                TForm* Box = test::UserSession::ActiveForm();
                ASSERT_EQ(test::UserSession::MessageText(Box), "77");
                EXPECT_GE(Box->Width(), UsualTitleWidth(Box->Caption(), Ppi)) << Ppi;
            })
            .Do({"Enter", "close main"});
        EXPECT_EQ(Session.Run(), 0);
    }
}

} // namespace
