/*
 * Splits a recorded transcript into named sections and compares each with fixed expectations
 * through GoogleTest. ReadRoadSections fills the map; ExpectTheRoad then goes through the steps,
 * comparing the lines before "-- events" as one exact string and searching the rest for events in
 * a given order. The expected trees are put together from shared blocks, since the main window
 * looks the same behind the dialog and behind the alert. The checks are non-fatal, so a failed
 * step does not hide the later ones.
 */
#include "AccessibleRoad.h"

#include <algorithm>
#include <fstream>

namespace e2e {
namespace {

// The range is half open and also stops at the last line, so a To past the end does no harm. Every
// line gets a newline, the last one too, which is why the expected trees below end in one.
std::string Joined(const std::vector<std::string>& Lines, std::size_t From, std::size_t To)
{
    std::string Out;
    for (std::size_t I = From; I < To && I < Lines.size(); ++I) Out += Lines[I] + "\n";
    return Out;
}

std::string TreeOf(const std::vector<std::string>& Section)
{
    // Without the marker the whole section counts as the tree. An empty section gives an empty
    // string, which matches none of the expected trees.
    const auto Events = std::find(Section.begin(), Section.end(), "-- events");
    return Joined(Section, 0, static_cast<std::size_t>(Events - Section.begin()));
}

// Expected appear among the section's events in this order, others possibly between them
// (how many states change on the way depends on when the window manager passes the focus).
void ExpectEventsInOrder(const std::vector<std::string>& Section, const std::vector<std::string>& Expected)
{
    // Starting at the marker keeps a line of the tree from passing for an event.
    auto From = std::find(Section.begin(), Section.end(), "-- events");
    for (const std::string& Event : Expected) {
        const auto Found = std::find(From, Section.end(), Event);
        EXPECT_NE(Found, Section.end()) << "no " << Event << " after the events before it in\n"
                                        << Joined(Section, 0, Section.size());
        // A miss leaves From where it was, so the events after the missing one are still looked
        // for and get their own verdict.
        if (Found != Section.end()) From = Found;
    }
}

bool Contains(const std::vector<std::string>& Section, const std::string& Line)
{
    return std::find(Section.begin(), Section.end(), Line) != Section.end();
}

const std::string MainTree =
    "application 'OptionApp' []\n"
    "  frame 'MainForm' [active,enabled,resizable,sensitive,showing,visible]\n"
    "    push button 'Run Option' [enabled,focusable,focused,sensitive,showing,visible] "
    "action click <Alt>r\n";
// The same window while a modal one is open: active, enabled, sensitive and the button's focused
// are gone, the rest stays.
const std::string MainBehind =
    "application 'OptionApp' []\n"
    "  frame 'MainForm' [resizable,showing,visible]\n"
    "    push button 'Run Option' [focusable,showing,visible] action click <Alt>r\n";
// Indented by two spaces because it is appended to MainBehind: the dialog is a second child of the
// application, beside the frame and not inside it.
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

} // namespace

RoadSections ReadRoadSections(const std::filesystem::path& Transcript)
{
    RoadSections Sections;
    std::ifstream In(Transcript);
    std::string Line;
    // Points into the map, whose elements stay in place as more sections are added. It is null
    // until the first heading, so lines before that are dropped.
    std::vector<std::string>* Current = nullptr;
    while (std::getline(In, Line)) {
        // A search from position 0 backwards can only match at the start, so this is a prefix
        // test: "== back" opens the section "back".
        if (Line.rfind("== ", 0) == 0)
            Current = &Sections[Line.substr(3)];
        else if (Current)
            Current->push_back(Line);
    }
    return Sections;
}

void ExpectTheRoad(RoadSections& Sections)
{
    // Indexing adds an empty section for a missing name, so an incomplete transcript fails the
    // comparison instead of throwing; this is also why Sections cannot be const.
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
    // The tree is the same as before the edit, as its lines carry names and states but not the
    // text typed; only the events show 50 giving way to 42.
    EXPECT_EQ(TreeOf(Set), MainBehind + DialogTree);
    ExpectEventsInOrder(Set, {"object:text-changed:delete text 'Option' 0 2 '50'",
                              "object:text-changed:insert text 'Option' 0 2 '42'",
                              "object:text-selection-changed text 'Option'", "text '42' caret 2"});

    const std::vector<std::string>& Message = Sections["the message"];
    EXPECT_EQ(TreeOf(Message), MainBehind + AlertTree);
    ExpectEventsInOrder(Message, {"window:create alert 'OptionApp'", "window:activate alert 'OptionApp'",
                                  "focus: push button 'OK'", "message: ['42']"});
    // Checked outside the ordered list, so the dialog may go before or after the alert comes.
    EXPECT_TRUE(Contains(Message, "window:destroy dialog 'Option'"));

    const std::vector<std::string>& Back = Sections["back"];
    EXPECT_EQ(TreeOf(Back), MainTree);
    ExpectEventsInOrder(Back, {"object:children-changed:remove application 'OptionApp'",
                               "window:activate frame 'MainForm'", "focus: push button 'Run Option'"});
}

} // namespace e2e
