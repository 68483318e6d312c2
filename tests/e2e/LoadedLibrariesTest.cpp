// On X the program loads its X11 display's module and Xlib, and none of the Wayland display's
// libraries: each display is a module loaded only once chosen.
#include "MappedLibraries.h"
#include "ProgramOnDisplay.h"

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

INSTANTIATE_TEST_SUITE_P(Display, LoadedLibraries, testing::Values(e2e::WindowManager::Without),
                         e2e::DisplayName);

} // namespace
