// The real program through the accessibility bus alone, as a screen reader or an automation
// tool meets it: a private session and accessibility bus, a client (pyatspi) that goes the
// typical road by accessible actions and text calls only, and the tree and the events it saw
// at each step. Without a window manager the client finds the bus through the session bus;
// under one, through the root window, as in an X session.
#include "AccessibilityBus.h"
#include "AccessibleRoad.h"
#include "PrivateHome.h"
#include "ProgramOnDisplay.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace e2e {
namespace {

namespace fs = std::filesystem;

class AccessibilityTest : public testing::TestWithParam<WindowManager>
{
protected:
    AccessibilityTest() : Server(GetParam()), Bus(Server.Name(), GetParam() != WindowManager::Without) {}

    XServer Server;
    AccessibilityBus Bus;
};

TEST_P(AccessibilityTest, TheRoadByAccessibleActionsAlone)
{
    const fs::path Ready = PrivateHome() / "client-listening";
    const fs::path Transcript = PrivateHome() / "road.txt";
    Process Client({"/usr/bin/python3", ROAD_SCRIPT, Ready.string(), Transcript.string()}, Server.Name(), {},
                   Bus.Environment());
    // The client listens before the program starts, so that it sees the first window come.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(Ready) && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(Ready)) << Client.ErrorOutput();
    Process App({OPTIONAPP_PATH}, Server.Name(), {}, Bus.Environment());
    XClient X(Server.Name());
    const Window Main = X.WaitForWindow("MainForm");
    ASSERT_EQ(Client.Wait(120000), 0) << Client.ErrorOutput();

    RoadSections Sections = ReadRoadSections(Transcript);
    ExpectTheRoad(Sections);

    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(GenerousMilliseconds), 0) << App.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Displays, AccessibilityTest,
                         testing::Values(WindowManager::Without, WindowManager::Openbox), DisplayName);

} // namespace
} // namespace e2e
