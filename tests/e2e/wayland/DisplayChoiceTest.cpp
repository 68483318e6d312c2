// Which display the program takes, and the one line it gives when there is none to take.
#include "SwaySession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A start of the program that finds no display: the variables it is given, and words its complaint
// must contain.
struct NoDisplay
{
    std::vector<std::string> Environment;
    std::string Said;
};

TEST(DisplayChoice, WithoutAReachableDisplayTheProgramSaysSoInOneLine)
{
    const std::string Directory = std::string(WAYLAND_E2E_DIR) + "/choice";
    std::filesystem::create_directories(Directory);
    // The directory is there but holds no socket, so cases with Runtime fail at the connection
    // itself and not for want of a directory.
    const std::string Runtime = "XDG_RUNTIME_DIR=" + Directory;
    const NoDisplay Cases[] = {
        {{}, "neither WAYLAND_DISPLAY nor DISPLAY is set"},
        {{"VCL_DISPLAY=bogus"}, "VCL_DISPLAY=bogus names no display"},
        {{Runtime, "VCL_DISPLAY=wayland"}, "cannot connect to the Wayland compositor"},
        // libwayland's own complaint about the missing runtime directory is not a second line.
        {{"VCL_DISPLAY=wayland"}, "cannot connect to the Wayland compositor"},
        {{Runtime, "WAYLAND_DISPLAY=nothing-here"}, "cannot connect to the Wayland compositor nothing-here"},
        {{Runtime, "VCL_DISPLAY=x11", "WAYLAND_DISPLAY=nothing-here", "DISPLAY=:999"},
         "cannot open display :999"},
    };
    for (const NoDisplay& Case : Cases) {
        const std::string Errors = Directory + "/errors";
        {
            e2e::Child Program({OPTIONAPP_PATH}, Case.Environment, Errors);
            // The exit code must be 1 within ten seconds; a program that hangs on a missing
            // display fails here too.
            EXPECT_EQ(Program.Wait(10000), 1) << Case.Said;
        }
        std::ifstream In(Errors);
        std::stringstream Said;
        Said << In.rdbuf();
        const std::string Text = Said.str();
        // Counting line ends catches both a second complaint and a last line left unfinished.
        EXPECT_EQ(std::count(Text.begin(), Text.end(), '\n'), 1) << Text;
        // Only a part of the line is compared, so text around those words is free to change.
        EXPECT_NE(Text.find(Case.Said), std::string::npos) << Text;
    }
}

} // namespace
