// The desktop's density changed while the program runs on X, as GNOME's text scaling and the
// display settings change it: through the settings manager's Xft/DPI (here xsettingsd told to
// reload) or through Xft.dpi merged into the resources (xrdb). The shown windows take the new
// layout at once, the edit box keeps what was typed, and the next box opens at the new
// density, pixel for pixel as the in-memory display renders it there.
#include <gtest/gtest.h>

#include "PrivateHome.h"
#include "RealUser.h"
#include "XClient.h"
#include "XServer.h"

#include <csignal>
#include <fstream>
#include <functional>

namespace {

using Size = std::pair<int, int>;

bool OnPath(const std::string& Program)
{
    return std::system(("command -v " + Program + " >/dev/null 2>&1").c_str()) == 0;
}

// The road up to the dialog with "1234" typed at 96 dpi, then Change, then the dialog and the
// main window at Ppi and the box showing the text at Ppi.
void ExpectFollowed(e2e::XServer& Server, e2e::XClient& X, const std::function<void()>& Change, int Ppi,
                    Size Dialog, Size Main)
{
    e2e::Process App({OPTIONAPP_PATH}, Server.Name());
    const Window MainWindow = X.WaitForWindow("MainForm");
    ASSERT_NE(MainWindow, None) << App.ErrorOutput();
    EXPECT_EQ(X.Size(MainWindow), Size(537, 315));
    e2e::RealUser User{X};
    const Window DialogWindow = User.OpenDialog(MainWindow);
    ASSERT_NE(DialogWindow, None);
    X.Type("1234");
    EXPECT_EQ(X.Size(DialogWindow), Size(289, 160));

    Change();
    const auto GiveUpAt =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::GenerousMilliseconds);
    while (X.Size(DialogWindow) != Dialog && std::chrono::steady_clock::now() < GiveUpAt)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(X.Size(DialogWindow), Dialog) << "the dialog at " << Ppi << " dpi";
    EXPECT_EQ(X.Size(MainWindow), Main) << "the main window at " << Ppi << " dpi";

    X.Key("Return");
    User.ExpectBox("1234", vcl::MessageKind::Information, Ppi);
    X.RequestClose(MainWindow);
    EXPECT_EQ(App.Wait(e2e::GenerousMilliseconds), 0) << App.ErrorOutput();
}

TEST(X11DensityChange, TheSettingsManagersXftDpiIsFollowed)
{
    if (!OnPath("xsettingsd")) GTEST_SKIP() << "needs xsettingsd";
    e2e::XServer Server(e2e::WindowManager::Without);
    e2e::XClient X(Server.Name());
    const std::string Config = (e2e::PrivateHome() / "xsettingsd.conf").string();
    std::ofstream(Config) << "Xft/DPI " << 96 * 1024 << "\n";
    e2e::Process Settings({"xsettingsd", "-c", Config}, Server.Name());
    ASSERT_TRUE(X.WaitForNewSelectionOwner("_XSETTINGS_S0", None)) << Settings.ErrorOutput();
    ExpectFollowed(Server, X,
                   [&] {
                       std::ofstream(Config) << "Xft/DPI " << 144 * 1024 << "\n";
                       kill(Settings.Pid(), SIGHUP);
                   },
                   144, {434, 240}, {806, 473});
}

TEST(X11DensityChange, XftDpiMergedIntoTheResourcesIsFollowed)
{
    if (!OnPath("xrdb")) GTEST_SKIP() << "needs xrdb";
    e2e::XServer Server(e2e::WindowManager::Without);
    e2e::XClient X(Server.Name());
    ExpectFollowed(Server, X,
                   [&] {
                       e2e::Process Merge({"xrdb", "-merge"}, Server.Name(), "Xft.dpi: 120\n");
                       EXPECT_EQ(Merge.Wait(e2e::GenerousMilliseconds), 0) << Merge.ErrorOutput();
                   },
                   120, {361, 200}, {671, 394});
}

} // namespace
