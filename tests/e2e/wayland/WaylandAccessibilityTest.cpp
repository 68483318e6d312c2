// The real program through the accessibility bus alone, natively on a private headless sway,
// on KWin and on mutter:
// the same client (accessibility/road.py) goes the typical road by accessible actions and text
// calls only, and sees the same tree and events at each step as on X. The bus is found through
// the session bus, as on every Wayland session.
//
// A Wayland client is not told where the compositor puts its windows, so the bridge reports a
// window's client area at (0, 0) on the screen: screen and window coordinates are the same,
// sizes and the places of controls inside the window are true.
#include "AccessibilityBus.h"
#include "AccessibleRoad.h"
#include "KWinCompositor.h"
#include "MutterDriver.h"
#include "SwaySession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& Program)
{
    return std::system(("command -v " + Program + " >/dev/null 2>&1").c_str()) == 0;
}

// The transcript's line on Object's extents: "screen (...) window (...)" after its name.
std::string ExtentsLine(const std::vector<std::string>& Section, const std::string& Object)
{
    const std::string Start = "extents " + Object + " screen ";
    const auto Found = std::find_if(Section.begin(), Section.end(),
                                    [&](const std::string& Line) { return Line.starts_with(Start); });
    return Found == Section.end() ? std::string() : Found->substr(Start.size());
}

// The road on a compositor's session (SwaySession, KWinCompositor, MutterSession), up to the main window's
// close, which each compositor asks for its own way.
template <typename Session> void GoTheRoad(Session& S)
{
    e2e::AccessibilityBus Bus("", false);
    // Kept in the session's folder beside the logs, to be read when the test fails.
    const fs::path Ready = fs::path(S.Directory()) / "client-listening";
    const fs::path Transcript = fs::path(S.Directory()) / "road.txt";
    std::vector<std::string> Variables = S.Environment();
    for (const std::string& V : Bus.Environment()) Variables.push_back(V);
    e2e::Child Client({"/usr/bin/python3", ROAD_SCRIPT, Ready.string(), Transcript.string()}, Variables,
                      S.Directory() + "/road.log");
    // The client listens before the program starts, so that it sees the first window come.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(Ready) && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(Ready)) << S.ReadFile("road.log");
    S.StartProgram(Bus.Environment());
    ASSERT_EQ(Client.Wait(120000), 0) << S.ReadFile("road.log") << S.ProgramErrors();

    e2e::RoadSections Sections = e2e::ReadRoadSections(Transcript);
    e2e::ExpectTheRoad(Sections);

    const std::vector<std::string>& Dialog = Sections["the dialog"];
    // The dialog's client area at the origin, the same in both; the box where the layout puts it.
    const std::string Form = ExtentsLine(Dialog, "dialog 'Option'");
    EXPECT_TRUE(Form.starts_with("(0, 0, ")) << Form;
    const std::size_t Window = Form.find(" window ");
    ASSERT_NE(Window, std::string::npos) << Form;
    EXPECT_EQ(Form.substr(0, Window), Form.substr(Window + 8));
    EXPECT_EQ(ExtentsLine(Dialog, "text 'Option'"), "(112, 56, 121, 21) window (112, 56, 121, 21)");
}

TEST(WaylandAccessibility, TheRoadByAccessibleActionsAlone)
{
    if (!OnPath("sway") || !OnPath("swaymsg")) GTEST_SKIP() << "needs sway";
    e2e::SwaySession Session("Accessibility");
    ASSERT_TRUE(Session.Started()) << "sway or its virtual input did not start, see " << Session.Directory();
    GoTheRoad(Session);
    EXPECT_EQ(Session.Run({"swaymsg", "[title=\"MainForm\"] kill"}), 0);
    EXPECT_EQ(Session.Program().Wait(10000), 0) << Session.ProgramErrors();
}

TEST(WaylandAccessibility, TheRoadByAccessibleActionsAloneOnKWin)
{
    if (!OnPath("kwin_wayland")) GTEST_SKIP() << "needs kwin_wayland";
    e2e::KWinCompositor KWin("KWinAccessibility", "1");
    ASSERT_TRUE(KWin.Started()) << "KWin or its fake input did not start, see " << KWin.Directory();
    GoTheRoad(KWin);
    EXPECT_TRUE(KWin.CloseWindow("MainForm"));
    EXPECT_EQ(KWin.Program().Wait(10000), 0) << KWin.ProgramErrors();
}

TEST(WaylandAccessibility, TheRoadByAccessibleActionsAloneOnMutter)
{
    if (!e2e::CanRunMutter()) GTEST_SKIP() << e2e::MutterNeeds;
    e2e::MutterDriver Driver("MutterAccessibility");
    ASSERT_TRUE(Driver.Compositor().Started())
        << "mutter or its remote desktop did not start, see " << Driver.Compositor().Directory();
    GoTheRoad(Driver.Compositor());
    Driver.Close("MainForm");
    EXPECT_EQ(Driver.Compositor().Program().Wait(10000), 0) << Driver.ProgramErrors();
}

} // namespace
