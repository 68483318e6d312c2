// The real program through the accessibility bus alone, as a screen reader or an automation
// tool meets it: a private session and accessibility bus, a client (pyatspi) that goes the
// typical road by accessible actions and text calls only, and the tree and the events it saw
// at each step. Without a window manager the client finds the bus through the session bus;
// under one, through the root window, as in an X session.
#include "AccessibilityBus.h"
#include "PrivateHome.h"
#include "ProgramOnDisplay.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The transcript's sections: "name" -> its lines, tree first, then "-- events" and the rest.
std::map<std::string, std::vector<std::string>> ReadSections(const fs::path& File)
{
    std::map<std::string, std::vector<std::string>> Sections;
    std::ifstream In(File);
    std::string Line;
    std::vector<std::string>* Current = nullptr;
    while (std::getline(In, Line)) {
        if (Line.rfind("== ", 0) == 0)
            Current = &Sections[Line.substr(3)];
        else if (Current)
            Current->push_back(Line);
    }
    return Sections;
}

std::string Joined(const std::vector<std::string>& Lines, std::size_t From, std::size_t To)
{
    std::string Out;
    for (std::size_t I = From; I < To && I < Lines.size(); ++I) Out += Lines[I] + "\n";
    return Out;
}

std::string TreeOf(const std::vector<std::string>& Section)
{
    const auto Events = std::find(Section.begin(), Section.end(), "-- events");
    return Joined(Section, 0, static_cast<std::size_t>(Events - Section.begin()));
}

// Expected appear among the section's events in this order, others possibly between them
// (how many states change on the way depends on when the window manager passes the focus).
void ExpectEventsInOrder(const std::vector<std::string>& Section, const std::vector<std::string>& Expected)
{
    auto From = std::find(Section.begin(), Section.end(), "-- events");
    for (const std::string& Event : Expected) {
        const auto Found = std::find(From, Section.end(), Event);
        EXPECT_NE(Found, Section.end()) << "no " << Event << " after the events before it in\n"
                                        << Joined(Section, 0, Section.size());
        if (Found != Section.end()) From = Found;
    }
}

bool Contains(const std::vector<std::string>& Section, const std::string& Line)
{
    return std::find(Section.begin(), Section.end(), Line) != Section.end();
}

class AccessibilityTest : public testing::TestWithParam<WindowManager>
{
protected:
    AccessibilityTest() : Server(GetParam()), Bus(Server.Name(), GetParam() != WindowManager::Without) {}

    XServer Server;
    AccessibilityBus Bus;
};

const std::string MainTree =
    "application 'OptionApp' []\n"
    "  frame 'MainForm' [active,enabled,resizable,sensitive,showing,visible]\n"
    "    push button 'Run Option' [enabled,focusable,focused,sensitive,showing,visible] "
    "action click <Alt>r\n";
const std::string MainBehind =
    "application 'OptionApp' []\n"
    "  frame 'MainForm' [resizable,showing,visible]\n"
    "    push button 'Run Option' [focusable,showing,visible] action click <Alt>r\n";
const std::string DialogTree =
    "  dialog 'Option' [active,enabled,modal,sensitive,showing,visible]\n"
    "    label 'Option' [enabled,sensitive,showing,visible] label for text 'Option'\n"
    "    text 'Option' [editable,enabled,focusable,focused,selectable text,sensitive,showing,single "
    "line,visible] "
    "labelled by label 'Option' action activate\n"
    "    push button 'OK' [enabled,focusable,is default,sensitive,showing,visible] action click\n"
    "    push button 'Cancel' [enabled,focusable,sensitive,showing,visible] action click\n";
const std::string AlertTree =
    "  alert 'OptionApp' [active,enabled,modal,sensitive,showing,visible]\n"
    "    label '42' [enabled,sensitive,showing,visible]\n"
    "    push button 'OK' [enabled,focusable,focused,is default,sensitive,showing,visible] action click\n";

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

    auto Sections = ReadSections(Transcript);
    EXPECT_EQ(TreeOf(Sections["main window"]), MainTree);
    ExpectEventsInOrder(Sections["main window"],
                        {"window:create frame 'MainForm'", "window:activate frame 'MainForm'",
                         "object:state-changed:focused push button 'Run Option' 1",
                         "focus: push button 'Run Option'"});

    const std::vector<std::string>& Dialog = Sections["the dialog"];
    EXPECT_EQ(TreeOf(Dialog), MainBehind + DialogTree);
    ExpectEventsInOrder(Dialog, {"object:children-changed:add application 'OptionApp'",
                                 "window:create dialog 'Option'",
                                 "object:state-changed:focused push button 'Run Option' 0",
                                 "window:deactivate frame 'MainForm'", "window:activate dialog 'Option'",
                                 "object:state-changed:focused text 'Option' 1", "focus: text 'Option'",
                                 "text '50' selections 1 selection (0, 2) caret 2", "set: True"});

    const std::vector<std::string>& Set = Sections["42 set"];
    EXPECT_EQ(TreeOf(Set), MainBehind + DialogTree);
    ExpectEventsInOrder(Set, {"object:text-changed:delete text 'Option' 0 2 '50'",
                              "object:text-changed:insert text 'Option' 0 2 '42'",
                              "object:text-selection-changed text 'Option'", "text '42' caret 2"});

    const std::vector<std::string>& Message = Sections["the message"];
    EXPECT_EQ(TreeOf(Message), MainBehind + AlertTree);
    ExpectEventsInOrder(Message, {"window:create alert 'OptionApp'", "window:activate alert 'OptionApp'",
                                  "focus: push button 'OK'", "message: ['42']"});
    EXPECT_TRUE(Contains(Message, "window:destroy dialog 'Option'"));

    const std::vector<std::string>& Back = Sections["back"];
    EXPECT_EQ(TreeOf(Back), MainTree);
    ExpectEventsInOrder(Back, {"object:children-changed:remove application 'OptionApp'",
                               "window:activate frame 'MainForm'", "focus: push button 'Run Option'"});

    X.RequestClose(Main);
    EXPECT_EQ(App.Wait(GenerousMilliseconds), 0) << App.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Displays, AccessibilityTest,
                         testing::Values(WindowManager::Without, WindowManager::Openbox), DisplayName);

} // namespace
} // namespace e2e
