// An input method composing in the dialog's edit box: its pre-edit shows at the caret and
// owns Enter and Esc until it commits or cancels; the layout's ImeName switches the user's
// input method on while the box has the focus.
#include "OptionUnit.h"
#include "PixelCount.h"
#include "UserSession.h"
#include "forms/FormWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t Navy = 0x000080; // clHighlight

const std::string Nihon = "\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93"; // にほん
const std::string NihonConverted = "\xE6\x97\xA5\xE6\x9C\xAC";    // 日本

// "にほん" being converted as one segment, the caret at its end.
const vcl::Composition Converting{Nihon, Nihon.size(), 0, Nihon.size()};

// The user's moves, with three of the input method's own: "compose" (the pre-edit above),
// "cancel" (the pre-edit ends with nothing) and "commit" (it ends with "日本").
struct EndingCase
{
    const char* Name;
    std::vector<std::string> Moves;
    std::vector<std::string> Seen;
    friend void PrintTo(const EndingCase& Case, std::ostream* Out) { *Out << Case.Name; }
};

const EndingCase Endings[] = {
    {"EnterThatCommitsDoesNotPressOk",
     {"compose", "Enter", "commit", "Enter", "Enter", "Enter"},
     {"Option", "box: '" + NihonConverted + "' is not a valid integer value", "box: 50"}},
    {"EscCancelsThePreeditNotTheDialog",
     {"compose", "Esc", "cancel", "type 7", "Enter", "Enter"},
     {"Option", "box: 7"}},
    {"DialogClosedWhilePreeditIsOpen", {"compose", "close", "Enter"}, {"Option", "box: 50"}},
};

class CompositionEnding : public testing::TestWithParam<EndingCase>
{
};

TEST_P(CompositionEnding, EndsAsTheUserExpects)
{
    test::UserSession Session;
    vcl::HeadlessDisplay& Display = Session.Display();
    Session.Do({"Alt+R"});
    for (const std::string& Move : GetParam().Moves) {
        if (Move == "compose")
            Session.Then([&] { Display.Compose(Converting); });
        else if (Move == "cancel")
            Session.Then([&] { Display.Compose({}); });
        else if (Move == "commit")
            Session.Then([&] {
                Display.Compose({});
                Display.Commit(NihonConverted);
            });
        else
            Session.Do({Move});
    }
    Session.Do({"close main"});
    EXPECT_EQ(Session.Run(), 0);
    EXPECT_EQ(Session.Transcript(), GetParam().Seen);
}

INSTANTIATE_TEST_SUITE_P(Composition, CompositionEnding, testing::ValuesIn(Endings),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TOptionForm* Dialog()
{
    return dynamic_cast<TOptionForm*>(test::UserSession::ActiveForm());
}

// The segment shows marked at the caret inside the box, and the input method is told where
// the caret is, after the pre-edit's own caret.
TEST(Composition, PreeditIsDrawnAtTheCaretAndTheInputMethodFollowsIt)
{
    test::UserSession Session;
    TRect Box, CaretBefore;
    Session.Do({"Alt+R"});
    Session.Then([&] { Session.Display().PressKey(VK_END); });
    Session.Then([&] {
        Box = test::OnForm(Dialog()->OptionEdit);
        CaretBefore = Session.Display().TextInputCaret;
        EXPECT_TRUE(Box.Contains({CaretBefore.Left, CaretBefore.Top})) << "the caret is in the box";
        Session.Display().Compose(Converting);
    });
    Session.Then([&] {
        const vcl::PixelBuffer& Pixels = Session.Display().Find(Dialog()->Window()->Surface)->Pixels;
        const TRect Caret = Session.Display().TextInputCaret;
        EXPECT_GT(Caret.Left, CaretBefore.Left + 20) << "three characters on";
        EXPECT_EQ(test::PixelsOfColour(Pixels, {Box.Left, Box.Top, CaretBefore.Left - 1, Box.Bottom}, Navy),
                  0)
            << "nothing marked before the pre-edit";
        EXPECT_GT(test::PixelsOfColour(Pixels, {CaretBefore.Left, Box.Top, Caret.Left, Box.Bottom}, Navy),
                  100)
            << "the segment marked from the caret on";
        EXPECT_EQ(Dialog()->OptionEdit->Text, "50") << "the pre-edit is no text yet";
        Session.Display().Compose({Nihon, 3, 3, 6});
    });
    Session.Then([&] {
        EXPECT_LT(Session.Display().TextInputCaret.Left, CaretBefore.Left + 20)
            << "the caret after one character";
    });
    Session.Do({"close", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
}

TEST(Composition, ImeNameSwitchesTheInputMethodOnWhileTheBoxHasTheFocus)
{
    test::UserSession Session;
    vcl::HeadlessDisplay& Display = Session.Display();
    Session.Do({"Alt+R"});
    Session.Then([&] {
        EXPECT_TRUE(Display.InputMethodWanted) << "the layout names one";
        EXPECT_EQ(Display.InputMethodName, "Microsoft IME 2003") << "and the display is told which";
    });
    Session.Do({"Tab"});
    Session.Then([&] {
        EXPECT_FALSE(Display.InputMethodWanted) << "put back as the focus leaves";
        Dialog()->OptionEdit->ImeName = "";
    });
    Session.Do({"Shift+Tab"});
    Session.Then([&] {
        EXPECT_EQ(Dialog()->ActiveControl(), Dialog()->OptionEdit);
        EXPECT_FALSE(Display.InputMethodWanted) << "a box without ImeName leaves it as it was";
    });
    Session.Do({"Esc", "Enter", "close main"});
    EXPECT_EQ(Session.Run(), 0);
}

} // namespace
