// Weston's headless backend has no seat: there the program is only seen to map its window and
// draw it, in its own frame, through weston's screenshooter.
#include "SwaySession.h"
#include "platform/linux/Png.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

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
    const std::string Directory = std::string(WAYLAND_E2E_DIR) + "/weston";
    std::filesystem::remove_all(Directory);
    std::filesystem::create_directories(Directory);
    char Runtime[] = "/tmp/vcl-weston-XXXXXX";
    ASSERT_TRUE(mkdtemp(Runtime));
    const std::vector<std::string> Environment = {
        "HOME=" + Directory, "XDG_RUNTIME_DIR=" + std::string(Runtime), "WAYLAND_DISPLAY=wayland-test",
        "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    {
        // --debug offers the screenshooter to every client.
        e2e::Child Weston({"weston", "--backend=headless-backend.so", "--use-pixman", "--socket=wayland-test",
                           "--width=1024", "--height=768", "--idle-time=0", "--debug"},
                          Environment, Directory + "/weston.log");
        const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(std::string(Runtime) + "/wayland-test") &&
               std::chrono::steady_clock::now() < GiveUpAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
    std::filesystem::remove_all(Runtime);
}

} // namespace
