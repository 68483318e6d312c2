// Composing with IBus and anthy under GNOME Shell, which is where mutter's text input meets an
// input method: mutter hands the text input of a Wayland client to the input method the Shell
// sets, and the Shell's is its IBus client, on the ibus-daemon it starts itself. mutter alone
// sets none, so a client's text input reaches no input method there. The Shell's input source
// is anthy, through its settings.
#include "ExpectedDialog.h"
#include "MutterDriver.h"
#include "ScenarioRunner.h"
#include "SwayDriver.h"
#include "SwaySession.h"

#include <chrono>
#include <filesystem>

namespace {

const std::string Nihon = "\xE6\x97\xA5\xE6\x9C\xAC"; // 日本
constexpr const char* AnthySource = "[org/gnome/desktop/input-sources]\nsources=[('ibus', 'anthy')]\n";

class ShellInputMethod : public testing::Test
{
protected:
    ShellInputMethod()
        : Driver(testing::UnitTest::GetInstance()->current_test_info()->name(), e2e::Desktop::Shell,
                 AnthySource)
    {
    }

    void SetUp() override
    {
        if (!e2e::CanRunShell()) GTEST_SKIP() << e2e::ShellNeeds;
        if (!std::filesystem::exists("/usr/libexec/ibus-engine-anthy") || !e2e::OnPath("ibus-daemon"))
            GTEST_SKIP() << "needs ibus and ibus-anthy";
        ASSERT_TRUE(Driver.Compositor().Started())
            << "the Shell or its remote desktop did not start, see " << Driver.Compositor().Directory();
        Driver.Start();
        scenario::Continue(Driver, {"see MainForm", "press Alt+R", "see Option"});
        ASSERT_TRUE(Eventually([&] { return ShowsTheInputSource(Driver.Compositor().Capture()); }))
            << "the Shell never showed its input source";
        // The preset goes; anthy starts in its Latin mode, and Ctrl+J turns hiragana on.
        Driver.Press("BackSpace");
        Driver.Press("ctrl+j");
    }

    // The Shell's top bar shows the input source (anthy's mode) between the screen-sharing
    // mark and the system menu once its IBus has the engine: keys typed before go past IBus.
    // The top bar's right end has three marks then, two before.
    static bool ShowsTheInputSource(const vcl::PixelBuffer& Screen)
    {
        constexpr int BarTop = 2, BarBottom = 30, From = 1000, Gap = 8;
        int Marks = 0, LastInk = -Gap;
        for (int X = From; X < Screen.Width; ++X) {
            bool Ink = false;
            for (int Y = BarTop; Y < BarBottom && Y < Screen.Height; ++Y) Ink = Ink || Screen.At(X, Y) != 0;
            if (!Ink) continue;
            if (X - LastInk >= Gap) ++Marks;
            LastInk = X;
        }
        return Marks >= 3;
    }

    template <typename Condition> static bool Eventually(Condition Holds)
    {
        const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Holds())
            if (std::chrono::steady_clock::now() > GiveUpAt) return false;
        return true;
    }

    // Whether the dialog's edit box comes to show, pixel for pixel, what it shows in memory,
    // but for the caret, which blinks.
    bool BoxShows(const e2e::ExpectedDialog& Expected)
    {
        const TRect& Box = Expected.Edit;
        const auto Same = [&] {
            const vcl::PixelBuffer Screen = Driver.Compositor().Capture();
            for (const e2e::ScreenWindow& W : e2e::FindWindows(Screen, {"Option"})) {
                const vcl::PixelBuffer Seen = e2e::Cut(Screen, W.Rect);
                if (Seen.Width < Box.Right || Seen.Height < Box.Bottom) return false;
                for (int Y = Box.Top; Y < Box.Bottom; ++Y)
                    for (int X = Box.Left; X < Box.Right; ++X)
                        if (!Expected.Caret.Contains({X, Y}) && Seen.At(X, Y) != Expected.Picture.At(X, Y))
                            return false;
                return true;
            }
            return false;
        };
        return Eventually(Same);
    }

    // "nihon" typed and converted: true once the box shows the conversion as the pre-edit,
    // as the in-memory display draws it. The Shell passes IBus's pre-edit on without its
    // attributes, the caret at the end and no segment marked: text-input-v3 has no styles,
    // and the Shell sends no cursor range.
    bool ComposeAndSeeThePreedit()
    {
        Driver.Type("nihon");
        Driver.Press("space");
        const bool Shown = BoxShows(e2e::RenderComposing({Nihon, Nihon.size(), Nihon.size(), Nihon.size()}));
        EXPECT_TRUE(Shown) << "the box does not show the pre-edit as the in-memory display does";
        return Shown;
    }

    e2e::MutterDriver Driver;
};

TEST_F(ShellInputMethod, ComposesInTheBoxAndCommitsWithoutPressingOk)
{
    ASSERT_TRUE(ComposeAndSeeThePreedit());
    Driver.Press("Return");
    // OK is pressed once the committed word shows, as a user waits to see it.
    EXPECT_TRUE(BoxShows(e2e::RenderDialog(Nihon, {}, true))) << "the commit never showed";
    scenario::Continue(Driver,
                       {"press Enter", "the error box says '" + Nihon + "' is not a valid integer value",
                        "press Enter", "Option goes", "the box says 50", "press Enter", "OptionApp goes",
                        "close MainForm", "the program ends with 0"});
}

// anthy's first Esc takes the conversion back to the reading, its second the reading; the
// dialog stays. Closed while a pre-edit shows, it cancels as it would without one.
TEST_F(ShellInputMethod, EscCancelsThePreeditAndTheDialogClosesWhileOneShows)
{
    ASSERT_TRUE(ComposeAndSeeThePreedit());
    Driver.Press("Escape");
    Driver.Press("Escape");
    EXPECT_TRUE(BoxShows(e2e::RenderComposing({}))) << "the pre-edit stayed";
    scenario::Continue(Driver, {"see Option"});
    ASSERT_TRUE(ComposeAndSeeThePreedit());
    scenario::Continue(Driver, {"close Option", "the box says 50", "press Enter", "OptionApp goes",
                                "close MainForm", "the program ends with 0"});
}

} // namespace
