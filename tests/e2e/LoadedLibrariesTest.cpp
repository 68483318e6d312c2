// On X the program loads its X11 display's module and Xlib, and none of the Wayland display's
// libraries: each display is a module loaded only once chosen. A program whose font answers
// are remembered from an earlier run loads neither fontconfig nor expat, and draws the same.
#include "MappedLibraries.h"
#include "PrivateHome.h"
#include "ProgramOnDisplay.h"

#include <filesystem>

namespace {

class LoadedLibraries : public e2e::ProgramOnDisplay
{
};

TEST_P(LoadedLibraries, OnXOnlyTheX11DisplayIsLoaded)
{
    ASSERT_NE(Main, None) << App.ErrorOutput();
    const std::set<std::string> Mapped = e2e::MappedLibraries(App.Pid());
    EXPECT_TRUE(Mapped.contains("vcl-x11.so"));
    EXPECT_TRUE(e2e::AnyStartsWith(Mapped, "libX11.so"));
    for (const char* Absent : {"vcl-wayland.so", "libwayland-"})
        EXPECT_FALSE(e2e::AnyStartsWith(Mapped, Absent)) << Absent;
    CloseAndExpectZero();
}

struct SeenRun
{
    std::set<std::string> Mapped;
    vcl::PixelBuffer Drawn;
};

// The program started and closed once, what it had mapped once its main window was drawn, and
// that window's pixels.
SeenRun StartAndClose(const e2e::XServer& Server, e2e::XClient& X)
{
    e2e::Process App({OPTIONAPP_PATH}, Server.Name());
    const Window Main = X.WaitForWindow("MainForm");
    EXPECT_NE(Main, None) << App.ErrorOutput();
    if (Main == None) return {};
    EXPECT_TRUE(X.WaitForFocus(Main));
    SeenRun Seen{e2e::MappedLibraries(App.Pid()), X.Pixels(Main)};
    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(e2e::GenerousMilliseconds), 0) << App.ErrorOutput();
    return Seen;
}

TEST(RememberedFontAnswers, TheSecondRunLoadsNoFontconfigAndDrawsTheSame)
{
    std::filesystem::remove_all(e2e::PrivateHome() / ".cache" / "optionapp");
    e2e::XServer Server(e2e::WindowManager::Without);
    e2e::XClient X(Server.Name());
    const SeenRun First = StartAndClose(Server, X);
    const SeenRun Second = StartAndClose(Server, X);
    EXPECT_TRUE(e2e::AnyStartsWith(First.Mapped, "libfontconfig.so"));
    for (const char* Absent : {"libfontconfig.so", "libexpat.so", "vcl-fontconfig.so"})
        EXPECT_FALSE(e2e::AnyStartsWith(Second.Mapped, Absent)) << Absent;
    ASSERT_FALSE(First.Drawn.Pixels.empty());
    EXPECT_EQ(Second.Drawn.Width, First.Drawn.Width);
    EXPECT_EQ(Second.Drawn.Pixels, First.Drawn.Pixels);
}

INSTANTIATE_TEST_SUITE_P(Display, LoadedLibraries, testing::Values(e2e::WindowManager::Without),
                         e2e::DisplayName);

} // namespace
