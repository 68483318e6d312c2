// Weston's headless backend has no seat: there the program is only seen to map its window and
// draw it, in its own frame, through weston's screenshooter.
#include "SwaySession.h"
#include "WestonSession.h"
#include "platform/linux/Png.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

constexpr std::uint32_t Face = 0xC0C0C0, InactiveCaption = 0x808080;

bool OnPath(const std::string& Program)
{
    return std::system(("command -v " + Program + " >/dev/null 2>&1").c_str()) == 0;
}

// Rows of the picture holding a run of at least Length pixels of Colour.
int RowsWithRun(const vcl::PixelBuffer& Shot, std::uint32_t Colour, int Length)
{
    int Rows = 0;
    for (int Y = 0; Y < Shot.Height; ++Y) {
        int Run = 0, Longest = 0;
        for (int X = 0; X < Shot.Width; ++X) {
            Run = Shot.At(X, Y) == Colour ? Run + 1 : 0;
            Longest = std::max(Longest, Run);
        }
        Rows += Longest >= Length;
    }
    return Rows;
}

TEST(WestonHeadless, TheMainWindowMapsAndDrawsInItsFrame)
{
    if (!OnPath("weston") || !OnPath("weston-screenshooter")) GTEST_SKIP() << "needs weston";
    // --debug offers the screenshooter to every client.
    e2e::WestonSession Weston("weston", {"--debug"});
    ASSERT_TRUE(Weston.Started()) << "weston did not start, see " << Weston.Directory();
    const std::string& Directory = Weston.Directory();
    const std::vector<std::string>& Environment = Weston.Environment();
    const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    {
        e2e::Child Program({OPTIONAPP_PATH}, Environment, Directory + "/program.log");
        // The main window's face fills most of its 537 x 315 client area, under a caption bar
        // in the inactive colour (no seat: nothing ever has the focus).
        bool Drawn = false;
        while (!Drawn && std::chrono::steady_clock::now() < GiveUpAt) {
            e2e::Child Shooter({"sh", "-c", "cd '" + Directory + "' && rm -f *.png && weston-screenshooter"},
                               Environment, Directory + "/shooter.log");
            if (Shooter.Wait(10000) == 0) {
                for (const auto& Entry : std::filesystem::directory_iterator(Directory)) {
                    if (Entry.path().extension() != ".png") continue;
                    const vcl::PixelBuffer Shot = vcl::ReadPng(Entry.path());
                    Drawn =
                        RowsWithRun(Shot, Face, 400) >= 250 && RowsWithRun(Shot, InactiveCaption, 300) >= 16;
                }
            }
            if (!Drawn) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(Drawn) << "no framed main window seen on weston, see " << Directory;
    }
}

} // namespace
