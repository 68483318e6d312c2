/*
 * Turns each step, a plain string, into driver calls by its first or last words. Run first holds
 * all the steps against what the driver cannot do, then starts the program and leaves the rest to
 * Continue, which offers each step to Act and, if that does not know it, to Look. Act does not
 * wait for a window, while Look does, so a scenario needs a look before a move that depends on
 * what is up. Failures travel through the test framework's state, not through return values.
 */
#include "ScenarioRunner.h"

#include "ControlPlaces.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

namespace scenario {
namespace {

// Long enough for Wine on a loaded two-core machine; a passing step waits far less.
constexpr auto Generous = std::chrono::seconds(30);

// Asks once before looking at the clock, so a condition that already holds costs no sleep. Ready
// is called again and again and must take a fresh look at the display each time.
template <class Test> bool Eventually(Test Ready)
{
    for (const auto Deadline = std::chrono::steady_clock::now() + Generous;;) {
        if (Ready()) return true;
        if (std::chrono::steady_clock::now() >= Deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool StartsWith(const std::string& Text, const std::string& Prefix)
{
    return Text.rfind(Prefix, 0) == 0;
}

bool EndsWith(const std::string& Text, const std::string& Suffix)
{
    // The size is compared first, because the unsigned subtraction would wrap round for a text
    // shorter than the suffix.
    return Text.size() >= Suffix.size() &&
           Text.compare(Text.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
}

// "Alt+R" as X names the chord, "alt+r"; "Enter" as "Return".
std::string ChordOf(const std::string& Keys)
{
    std::string Chord;
    std::stringstream Parts(Keys);
    for (std::string Part; std::getline(Parts, Part, '+');) {
        if (!Chord.empty()) Chord += '+';
        // Modifiers and single characters go to lower case, so Ctrl+A becomes ctrl+a; other names,
        // such as Tab, pass unchanged because X key names are case-sensitive.
        if (Part == "Enter")
            Part = "Return";
        else if (Part == "Esc")
            Part = "Escape";
        else if (Part == "Space")
            Part = "space";
        else if (Part == "Backspace")
            Part = "BackSpace";
        else if (Part == "Alt" || Part == "Ctrl" || Part == "Shift" || Part.size() == 1)
            std::transform(Part.begin(), Part.end(), Part.begin(),
                           [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
        Chord += Part;
    }
    return Chord;
}

std::optional<TopLevel> Shown(Driver& D, const std::string& Caption)
{
    for (const TopLevel& W : D.Windows())
        if (W.Caption == Caption) return W;
    return std::nullopt;
}

// "Option is 289 x 160": the caption and the size; nothing when the step is not of that form.
std::optional<std::pair<std::string, TSize>> SizeStep(const std::string& Step)
{
    std::istringstream In(Step);
    std::string Caption, Is, By;
    TSize Size;
    // The text must end with the last number: "Option is 289 x 160 wide" is refused. The caption
    // is one word, as >> stops at a space.
    if (In >> Caption >> Is >> Size.cx >> By >> Size.cy && Is == "is" && By == "x" && In.eof())
        return std::pair{Caption, Size};
    return std::nullopt;
}

// A step not listed here counts as one that every driver can do; an unknown step also passes, and
// fails later in Continue.
std::optional<Ability> Needs(const std::string& Step)
{
    if (StartsWith(Step, "middle-click ")) return Ability::MiddleClick;
    if (StartsWith(Step, "click ")) return Ability::Click;
    if (StartsWith(Step, "another program copies ")) return Ability::OfferClipboard;
    if (StartsWith(Step, "another program selects ")) return Ability::OfferPrimary;
    if (StartsWith(Step, "the clipboard holds ")) return Ability::ReadClipboard;
    if (EndsWith(Step, " is enabled") || EndsWith(Step, " is disabled")) return Ability::ReadEnabled;
    return std::nullopt;
}

void SeeFocused(Driver& D, const std::string& Caption)
{
    EXPECT_TRUE(Eventually([&] { return Shown(D, Caption) && D.Focused() == Caption; }))
        << Caption << " never came up with the focus; the focus is on \"" << D.Focused() << '"';
}

void ExpectMessage(Driver& D, const std::string& Text, vcl::MessageKind Kind)
{
    SeeFocused(D, "OptionApp");
    EXPECT_TRUE(D.ShowsMessage("OptionApp", Text, Kind)) << "the box does not say " << Text;
    // Looks again, since the next step is often a key, which would go elsewhere had the box lost
    // the focus meanwhile.
    SeeFocused(D, "OptionApp");
}

void Click(Driver& D, const std::string& Control, int Button)
{
    const std::optional<ControlPlace> Place = PlaceOf(Control);
    // Leaves only this function, with no click sent; Act still returns true, and Continue stops on
    // the recorded failure.
    ASSERT_TRUE(Place) << "the layouts have no control " << Control;
    D.Click(Place->Caption, Place->Centre, Button);
}

// A move of the user's; false when the step is none.
bool Act(Driver& D, const std::string& Step)
{
    const auto After = [&](const std::string& Prefix) { return Step.substr(Prefix.size()); };
    if (StartsWith(Step, "press "))
        D.Press(ChordOf(After("press ")));
    else if (StartsWith(Step, "type "))
        D.Type(After("type "));
    else if (StartsWith(Step, "click "))
        Click(D, After("click "), 1);
    else if (StartsWith(Step, "middle-click "))
        Click(D, After("middle-click "), 2);
    else if (StartsWith(Step, "close "))
        D.Close(After("close "));
    else if (StartsWith(Step, "another program copies "))
        EXPECT_TRUE(D.Offer(After("another program copies "), false));
    else if (StartsWith(Step, "another program selects "))
        EXPECT_TRUE(D.Offer(After("another program selects "), true));
    else
        return false;
    // True says that the step was known, not that it succeeded.
    return true;
}

// A look at the screen, or at the program's end; false when the step is none.
bool Look(Driver& D, const std::string& Step)
{
    const auto After = [&](const std::string& Prefix) { return Step.substr(Prefix.size()); };
    const auto Before = [&](const std::string& Suffix) {
        return Step.substr(0, Step.size() - Suffix.size());
    };
    if (StartsWith(Step, "see "))
        SeeFocused(D, After("see "));
    else if (EndsWith(Step, " goes"))
        EXPECT_TRUE(Eventually([&] { return !Shown(D, Before(" goes")); }));
    else if (EndsWith(Step, " is enabled") || EndsWith(Step, " is disabled")) {
        const bool Wanted = EndsWith(Step, " is enabled");
        const std::string Caption = Before(Wanted ? " is enabled" : " is disabled");
        // A window that is not shown is neither enabled nor disabled, so both steps wait for it.
        EXPECT_TRUE(Eventually([&] {
            const std::optional<TopLevel> W = Shown(D, Caption);
            return W && W->Enabled == Wanted;
        }));
    } else if (const auto Sized = SizeStep(Step)) {
        // Outlives the polling, so that the failure can give the size last seen, or 0 x 0 for no
        // window.
        std::optional<TopLevel> W;
        EXPECT_TRUE(Eventually([&] { return (W = Shown(D, Sized->first)) && W->Client == Sized->second; }))
            << "it is " << (W ? W->Client.cx : 0) << " x " << (W ? W->Client.cy : 0);
    } else if (StartsWith(Step, "the box says "))
        ExpectMessage(D, After("the box says "), vcl::MessageKind::Information);
    else if (StartsWith(Step, "the error box says "))
        ExpectMessage(D, After("the error box says "), vcl::MessageKind::Error);
    else if (StartsWith(Step, "the clipboard holds ")) {
        std::optional<std::string> Held;
        EXPECT_TRUE(Eventually([&] { return (Held = D.Clipboard()) == After("the clipboard holds "); }))
            << "it holds " << Held.value_or("nothing");
    } else if (StartsWith(Step, "the program ends with "))
        EXPECT_EQ(D.WaitForExit(30000), std::stoi(After("the program ends with "))) << D.ProgramErrors();
    else
        return false;
    return true;
}

} // namespace

void Run(Driver& D, const std::vector<std::string>& Steps)
{
    // All steps are checked before the start, so a scenario is skipped whole even when only a late
    // step, say a middle click, is beyond the driver.
    const std::map<Ability, std::string> Cannot = D.Cannot();
    for (const std::string& Step : Steps) {
        const std::optional<Ability> Needed = Needs(Step);
        const auto Missing = Needed ? Cannot.find(*Needed) : Cannot.end();
        if (Missing != Cannot.end()) GTEST_SKIP() << "\"" << Step << "\": " << Missing->second;
    }
    D.Start();
    Continue(D, Steps);
}

void Continue(Driver& D, const std::vector<std::string>& Steps)
{
    for (const std::string& Step : Steps) {
        SCOPED_TRACE(Step);
        if (!Act(D, Step) && !Look(D, Step)) FAIL() << "no such step: " << Step;
        // The checks in Act and Look record a failure and return normally, so it is picked up here
        // before the next step. This covers the whole test: a failure from before this call stops
        // the run after the first step.
        if (testing::Test::HasFailure())
            FAIL() << "stopped at \"" << Step << "\"; the program said: " << D.ProgramErrors();
    }
}

} // namespace scenario
